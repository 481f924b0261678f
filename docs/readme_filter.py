"""Doxygen reads the Markdown pages (the README, the architecture) through this
filter: inside inline code it writes a double quote as &quot;, which Doxygen 1.9
would otherwise take for the start of a quoted run and lose the end of the next
code block to."""
import re
import sys

fenced = False
with open(sys.argv[1], encoding="utf-8") as readme:
    for line in readme:
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            line = re.sub(r"`[^`]*`", lambda m: m.group(0).replace('"', "&quot;"), line)
        sys.stdout.write(line)
