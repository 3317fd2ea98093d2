#include "comma_count.h"
#include "number_list.h"
#include "threads.h"

#include <cstring>

namespace tarnsplit::list {

namespace {

struct Pieces {
    char* text;
    double* row;
    unsigned count;
    std::size_t start[parallel::kMaxThreads + 1];  // where each piece begins; start[count]: one past the last
    std::size_t firstToken[parallel::kMaxThreads];  // the row element of each piece's first token
};

}  // namespace

void parseListValuesInPieces(char* text, std::size_t length, double* row, unsigned threads, std::size_t minPieceBytes) {
    // Tokens end at the first zero byte: only the text before it is cut.
    const void* zero = std::memchr(text, '\0', length);
    const std::size_t proper = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
    std::size_t wanted = proper / (minPieceBytes ? minPieceBytes : 1);
    threads = parallel::threadsFor(threads, wanted > 1);
    if (wanted > threads) wanted = threads;
    if (wanted > parallel::kMaxThreads) wanted = parallel::kMaxThreads;
    if (wanted <= 1) {
        parseListValues(text, length, row);
        return;
    }

    // Each cut is the first comma at or after its even share of the text;
    // the piece after it begins one byte on. Fewer commas, fewer pieces.
    Pieces pieces;
    pieces.text = text;
    pieces.row = row;
    pieces.count = 1;
    pieces.start[0] = 0;
    for (std::size_t k = 1; k < wanted; ++k) {
        std::size_t from = proper / wanted * k;
        if (from < pieces.start[k - 1]) from = pieces.start[k - 1];
        const void* comma = std::memchr(text + from, ',', proper - from);
        if (!comma) break;
        pieces.start[pieces.count++] = static_cast<std::size_t>(static_cast<const char*>(comma) - text) + 1;
    }
    pieces.start[pieces.count] = length + 1;

    // Every piece begins after a comma or at the text's start, so a token
    // begins there unless a comma does.
    pieces.firstToken[0] = 0;
    for (unsigned k = 1; k < pieces.count; ++k)
        pieces.firstToken[k] = pieces.firstToken[k - 1] +
                               countTokenStarts(text + pieces.start[k - 1],
                                                           pieces.start[k] - pieces.start[k - 1], true);
    // Counted: now each cut comma may end its piece's text.
    for (unsigned k = 1; k < pieces.count; ++k) text[pieces.start[k] - 1] = '\0';

    auto parsePiece = [&pieces](std::size_t k) {
        const std::size_t begin = pieces.start[k];
        parseListValues(pieces.text + begin, pieces.start[k + 1] - 1 - begin, pieces.row + pieces.firstToken[k]);
    };
    parallel::runPieces(pieces.count, pieces.count, parsePiece);
}

}  // namespace tarnsplit::list
