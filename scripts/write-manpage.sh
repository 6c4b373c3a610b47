#!/usr/bin/env bash
# Writes the manual page of qv-protocol from its own --help texts to standard output:
#   scripts/write-manpage.sh build/qv-protocol > packaging/qv-protocol.1
# The test "manpage" compares the page in the repository with this script's output.
set -euo pipefail
program="$1"

# Roff treats backslashes, leading dots and quotes specially; hyphens are written as minus signs so
# that options copy from the page as typed.
escape() {
  sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" -e 's/-/\\-/g'
}

# One help text: its first line as a paragraph, usage and option lists as they are printed, and
# the closing paragraph (the text after the option lists) filled.
help_section() {
  "$program" "$@" --help | awk '
    function text(line) {
      gsub(/\\/, "\\e", line)
      gsub(/-/, "\\-", line)
      if (line ~ /^[.'"'"']/)
        line = "\\&" line
      print line
    }
    NR == 1 { print ".PP"; text($0); next }
    /^Usage:/ { print ".PP"; print ".nf"; inlist = 1 }
    inlist && /^[^ ]/ && !/^(Usage|Positionals|Options|Subcommands):/ && seen_options {
      print ".fi"; print ".PP"; inlist = 0
    }
    /^(Options|Subcommands):/ { seen_options = 1 }
    inlist && NF == 0 { if (!blank) print ""; blank = 1; next }
    { blank = 0 }
    inlist || NF > 0 { text($0) }
    END { if (inlist) print ".fi" }
  '
}

version="$("$program" --version)"
commands="$("$program" --help | awk '/^Subcommands:/ { list = 1; next } list && NF { print $1 }')"

cat <<PAGE
.TH QV\\-PROTOCOL 1 "" "$(printf '%s' "$version" | escape)" "User Commands"
.SH NAME
qv\\-protocol \\- protocols of the QV resistivity instrument from the shell
.SH SYNOPSIS
.B qv\\-protocol
.I command
[\\fIoptions\\fR] \\fIfiles\\fR
.br
.B qv\\-protocol
\\-\\-help | \\-\\-version
.SH DESCRIPTION
PAGE
help_section
for command in $commands; do
  printf '.SH "%s"\n' "$(printf 'qv-protocol %s' "$command" | tr '[:lower:]' '[:upper:]' | escape)"
  help_section "$command"
done
cat <<'PAGE'
.SH "EXIT STATUS"
0 on success, 1 for bad input (with one line naming the file and the problem), 2 for a command
line that cannot be read.
.SH FILES
A Protocol file is opened over the first Spread file it links, looked for beside it, unless
\-\-spread names one.
.SH "SEE ALSO"
.BR qv\-protocol\-tool (1)
is the window of the same program.
PAGE
