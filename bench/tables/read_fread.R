# Times R data.table's fread on all threads and on one, on one table file;
# writes each run's matrix, column after column, as little-endian doubles to
# OUT-PREFIX.<run>.bin, and prints one line per run: its name, its best time
# in seconds, rows, columns.
#
#   Rscript read_fread.R FILE HEADER-LINES OUT-PREFIX [SEPARATOR DECIMAL]
#
# SEPARATOR " " stands for runs of blanks, which fread finds itself.
suppressPackageStartupMessages(library(data.table))
args <- commandArgs(trailingOnly = TRUE)
path <- args[1]
header <- as.integer(args[2])
prefix <- args[3]
sep <- if (length(args) > 3) args[4] else ","
if (sep == " ") sep <- "auto"
dec <- if (length(args) > 4) args[5] else "."

best_of <- function(runs, read) {
  best <- Inf
  for (k in seq_len(runs)) {
    start <- proc.time()[["elapsed"]]
    result <- read()
    best <- min(best, proc.time()[["elapsed"]] - start)
  }
  list(seconds = best, result = result)
}

read <- function(threads) {
  function() {
    t <- fread(path, header = FALSE, skip = header, sep = sep, dec = dec, nThread = threads, showProgress = FALSE)
    suppressWarnings(as.matrix(t[, lapply(.SD, as.numeric)]))
  }
}

for (run in list(list(name = "fread", threads = getDTthreads()), list(name = "fread-1-thread", threads = 1L))) {
  r <- best_of(3, read(run$threads))
  con <- file(paste0(prefix, ".", run$name, ".bin"), "wb")
  writeBin(as.vector(r$result), con, size = 8, endian = "little")
  close(con)
  cat(sprintf("%s %.6f %d %d\n", run$name, r$seconds, nrow(r$result), ncol(r$result)))
}
