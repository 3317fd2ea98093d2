function check_round_trip ()
  ## Every double written with 17 significant digits reads back exactly.
  randn ("state", 20261212);
  rand ("state", 20261212);
  x = randn (1, 2000) .* 10 .^ randi ([-320 308], 1, 2000);
  x = [x, realmax, -realmax, realmin, realmin / 2^20, -realmin / 2^52, eps, pi, -0, 0, Inf, -Inf];
  r = tarnsplit (sprintf ("%.17g,", x));
  assert (size (r), [1, numel(x) + 1]);
  assert (num2hex (r(:)), num2hex ([x, 0](:)));
  assert (isnan (tarnsplit ("nan,-NaN")), [true true]);
endfunction
