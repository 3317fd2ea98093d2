## -*- texinfo -*-
## @deftypefn {} {@var{r} =} tarnsplit (@var{s})
## Read the comma-separated numbers in the text @var{s} into the row @var{r}.
##
## @var{r} is a 1-by-(number of commas + 1) row of doubles.  The values of
## the non-empty fields fill it from the front, in field order; each empty
## field adds one 0 at the end of the row, not at its own place.
##
## @example
## @group
## tarnsplit ("4, 5.5,,x")
##   @result{} 4   5.5   0   0
## tarnsplit ("1,,3")
##   @result{} 1   3   0
## tarnsplit ("1, ,3")
##   @result{} 1   0   3
## @end group
## @end example
##
## Each field is read as C's @code{strtod} reads it in the "C" locale,
## correctly rounded: white space before the number is skipped, whatever
## follows it is ignored, and a field without a number gives 0.  The decimal
## mark is always the point, whatever the locale.  @qcode{"inf"},
## @qcode{"infinity"} and @qcode{"nan"} are read in any case; values beyond
## the double range give @code{Inf} or 0; hexadecimal forms such as
## @qcode{"0x1p3"} give 0.  Reading stops at the first zero byte.
##
## @var{s} should be a 1-by-N text.  An argument that is not text, or a text
## of more than one row, gives 0: Octave hands the module its characters
## only when all of them fit in N + 1 bytes, N being the number of columns.
##
## Any number of arguments other than one is an error:
## "tarnsplit requires one input argument."
## @end deftypefn

## tarnsplit is a compiled module; this file holds its help text only.
