#include "comma_count.h"
#include "list_walks.h"
#include "number_list.h"
#include "threads.h"

#include <cstring>

namespace tarnsplit::list {

namespace {

struct Pieces {
    const char* text;
    double* row;
    unsigned count;
    std::size_t start[parallel::kMaxThreads + 1];  // where each piece begins; start[count]: one past the last
    std::size_t firstToken[parallel::kMaxThreads];  // the row element of each piece's first token
    std::size_t lastTokens;                          // the tokens the last piece wrote
};

}  // namespace

std::size_t parseListValuesInPieces(const char* text, std::size_t length, double* row, unsigned threads,
                                    std::size_t minPieceBytes) {
    if (length == 0) return 0;
    // Tokens end at the first zero byte: only the text before it is cut.
    const void* zero = std::memchr(text, '\0', length);
    const std::size_t proper = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
    std::size_t wanted = proper / (minPieceBytes ? minPieceBytes : 1);
    threads = parallel::threadsFor(threads, wanted > 1);
    if (wanted > threads) wanted = threads;
    if (wanted > parallel::kMaxThreads) wanted = parallel::kMaxThreads;
    if (wanted <= 1) return static_cast<std::size_t>(parseTokens(text, text + proper, row) - row);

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
    pieces.start[pieces.count] = proper + 1;

    // Every piece begins after a comma or at the text's start, so a token
    // begins there unless a comma does.
    pieces.firstToken[0] = 0;
    for (unsigned k = 1; k < pieces.count; ++k)
        pieces.firstToken[k] = pieces.firstToken[k - 1] +
                               countTokenStarts(text + pieces.start[k - 1],
                                                           pieces.start[k] - pieces.start[k - 1], true);

    // A piece ends before the comma at which the next one was cut, which
    // ends its last token; the last piece ends with the text.
    auto parsePiece = [&pieces](std::size_t k) {
        const char* const first = pieces.text + pieces.start[k];
        double* const row = pieces.row + pieces.firstToken[k];
        double* const end = parseTokens(first, pieces.text + pieces.start[k + 1] - 1, row);
        if (k + 1 == pieces.count) pieces.lastTokens = static_cast<std::size_t>(end - row);
    };
    parallel::runPieces(pieces.count, pieces.count, parsePiece);
    return pieces.firstToken[pieces.count - 1] + pieces.lastTokens;
}

}  // namespace tarnsplit::list
