# Times R data.table's fread (all threads) on a table whose first column
# holds "yyyy-mm-dd HH:MM:SS" date-times, which it reads as POSIXct with no
# options; prints its best time in seconds and the first value, as seconds
# since 1970 UTC.
#
#   Rscript read_dates.R FILE
suppressPackageStartupMessages(library(data.table))
path <- commandArgs(trailingOnly = TRUE)[1]
best <- Inf
for (k in 1:3) {
  start <- proc.time()[["elapsed"]]
  t <- fread(path, tz = "UTC", showProgress = FALSE)
  best <- min(best, proc.time()[["elapsed"]] - start)
}
cat(sprintf("fread %.6f %s %.17g\n", best, class(t[[1]])[1], as.numeric(t[[1]][1])))
