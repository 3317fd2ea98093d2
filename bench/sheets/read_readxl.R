# R readxl's read_excel of one workbook's first sheet into a matrix of
# doubles, kept running so that make bench-sheets can alternate it with the
# other readers. Reads commands from standard input, one a line:
#
#   read        read the sheet once; prints the seconds it took
#   save PATH   writes the last matrix, column after column, as
#               little-endian doubles; prints its rows and columns
#   quit        ends it
#
#   Rscript read_readxl.R FILE
suppressPackageStartupMessages(library(readxl))
path <- commandArgs(trailingOnly = TRUE)[1]

read <- function() {
  t <- suppressMessages(read_excel(path, col_names = FALSE))
  # A column of texts gives NA (NaN once saved) for each.
  suppressWarnings(vapply(t, as.numeric, numeric(nrow(t))))
}

input <- file("stdin")
open(input)
result <- NULL
while (length(line <- readLines(input, n = 1)) > 0) {
  words <- strsplit(line, " ", fixed = TRUE)[[1]]
  if (words[1] == "read") {
    start <- proc.time()[["elapsed"]]
    result <- read()
    cat(sprintf("%.6f\n", proc.time()[["elapsed"]] - start))
  } else if (words[1] == "save") {
    con <- file(words[2], "wb")
    writeBin(as.vector(result), con, size = 8, endian = "little")
    close(con)
    cat(sprintf("%d %d\n", nrow(result), ncol(result)))
  } else if (words[1] == "quit") {
    break
  }
  flush(stdout())
}
