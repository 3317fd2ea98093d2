# Times R data.table's fwrite on all threads writing one matrix, read from
# little-endian doubles (column after column); writes OUT-PREFIX.fwrite.csv
# and prints its name and its best time in seconds.
#
#   Rscript write_fwrite.R MATRIX.bin ROWS COLS OUT-PREFIX
suppressPackageStartupMessages(library(data.table))
args <- commandArgs(trailingOnly = TRUE)
rows <- as.integer(args[2])
cols <- as.integer(args[3])
con <- file(args[1], "rb")
m <- matrix(readBin(con, "double", n = rows * cols, size = 8, endian = "little"), rows, cols)
close(con)
t <- as.data.table(m)
out <- paste0(args[4], ".fwrite.csv")
best <- Inf
for (k in 1:3) {
  start <- proc.time()[["elapsed"]]
  fwrite(t, out, col.names = FALSE, nThread = getDTthreads(), showProgress = FALSE)
  best <- min(best, proc.time()[["elapsed"]] - start)
}
cat(sprintf("fwrite %.6f\n", best))
