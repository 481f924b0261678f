"""Doxygen reads the Markdown pages (the README and the pages of docs/) through
this filter, which does two things.

Inside inline code it writes a double quote as &quot;, which Doxygen 1.9 would
otherwise take for the start of a quoted run and lose the end of the next code
block to.

The pages link each other, folders and files by paths relative to the page, as a
forge shows them. Doxygen turns a link to a page it reads into a link to that
page; any other target it would leave pointing nowhere (a folder, LICENSE, a
header) or warn about (a Markdown file it does not read, bench/RESULTS.md), so
the filter points such a link at the file in the source tree, relative to the
HTML output folder, as an HTML link that Doxygen passes on."""
import html
import os
import re
import sys

DOCS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(DOCS)


def doxyfile_settings():
    """The Doxyfile's settings, NAME -> list of words, continuation lines joined."""
    settings, text = {}, ""
    with open(os.path.join(DOCS, "Doxyfile"), encoding="utf-8") as doxyfile:
        for line in doxyfile:
            line = line.split("#", 1)[0].rstrip()
            if line.endswith("\\"):
                text += line[:-1] + " "
                continue
            text += line
            if "=" in text:
                name, value = text.split("=", 1)
                settings[name.strip()] = value.split()
            text = ""
    return settings


def pages_doxygen_reads(settings):
    """The Markdown pages of the INPUT."""
    return {os.path.realpath(os.path.join(ROOT, entry))
            for entry in settings.get("INPUT", []) if entry.endswith(".md")}


SETTINGS = doxyfile_settings()
PAGES = pages_doxygen_reads(SETTINGS)
HTML = os.path.join(ROOT, SETTINGS.get("OUTPUT_DIRECTORY", ["."])[0], "html")
SPAN = re.compile(r"`[^`]*`|\[([^\]]*)\]\(([^)\s]+)\)")


def relink(page_dir, text, target):
    if re.match(r"[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
        return None  # a URL or an anchor of the page itself
    path = os.path.realpath(os.path.join(page_dir, target))
    if path in PAGES:
        return None  # Doxygen links its own page for it
    href = os.path.relpath(path, HTML) + ("/" if target.endswith("/") else "")
    return f'<a href="{html.escape(href)}">{text}</a>'


def filter_line(page_dir, line):
    def span(m):
        if m.group(0).startswith("`"):
            return m.group(0).replace('"', "&quot;")
        return relink(page_dir, m.group(1), m.group(2)) or m.group(0)

    return SPAN.sub(span, line)


def main():
    page = os.path.abspath(sys.argv[1])
    fenced = False
    with open(page, encoding="utf-8") as markdown:
        for line in markdown:
            if line.startswith("```"):
                fenced = not fenced
            elif not fenced:
                line = filter_line(os.path.dirname(page), line)
            sys.stdout.write(line)


if __name__ == "__main__":
    main()
