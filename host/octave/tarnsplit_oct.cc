// tarnsplit (s) as Octave's own function: what mexFunction does in Octave,
// without the interface's copies. It reads the text where Octave holds it
// and writes the row into memory that becomes the result as it is, never
// zero-filled first (result_matrix.h). Through the mex interface a call
// copied the text twice (into the mex array, then into mxGetString's zeroed
// buffer), created its row zero-filled and handed it back through one more
// copy: at 64 MB, 148 MB of fresh pages a call, each first touched at a
// cost, which made most of the call.
//
// Everything else is mexFunction's (host/mex_function.cpp): the rule's one
// count-allocate-parse sequence (readListValues), the message, the answer to
// an argument that is not a text. tarnsplit.m beside the module holds the
// help, the self-tests and the demos.
#include "number_list.h"
#include "result_matrix.h"
#include "tarnsplit_help.h"
#include "threads.h"

#include <octave/oct.h>

#include <cstddef>
#include <optional>

namespace {

// The text that mexFunction would read from the argument: its columns
// (mxGetN: every dimension but the first), of which mxGetString copies the
// characters only when the argument is a text of at most one row (fewer
// elements than columns + 1); otherwise the buffer stays zeros, whose one
// field is the row [0].
struct ArgumentText {
    const char* text = nullptr;
    std::size_t length = 0;  // the characters read
    charNDArray chars;       // holds Octave's array, shared, not copied
};

ArgumentText argumentText(const octave_value& s) {
    ArgumentText a;
    if (!s.is_string()) return a;
    const dim_vector dims = s.dims();
    if (dims(0) != 1) return a;  // more rows (fewer columns than elements), or none (no characters)
    a.chars = s.char_array_value();
    a.text = a.chars.data();
    a.length = static_cast<std::size_t>(a.chars.numel());
    return a;
}

}  // namespace

// The module is compiled with hidden visibility; Octave finds the entry by
// name, so it alone is exported. Its help is tarnsplit.m's, made into
// kHelpText by the build; Octave takes a .oct function's help from the
// module, not from the .m file beside it.
#pragma GCC visibility push(default)
DEFUN_DLD (tarnsplit, args, , kHelpText)
{
    if (args.length () != 1) error ("tarnsplit: tarnsplit requires one input argument.");

    const ArgumentText a = argumentText (args(0));
    std::optional<ResultMatrix> row;
    tarnsplit::list::readListValues (
        a.text, a.length,
        [&row] (std::size_t count) { return row.emplace (1, static_cast<octave_idx_type> (count)).data (); },
        tarnsplit::parallel::kThreadsFromEnvironment);
    return ovl (row->value ());
}
#pragma GCC visibility pop
