#!/usr/bin/env python3
"""Writes riz's manual page and bash completion from the program's own --help.

    make_docs.py RIZ OUT.1 OUT-completion PAGE.md...

Both are made from what the built program prints, so neither can drift from it;
the EXAMPLES section is every shell block of the documentation pages (the README
and docs/) that runs riz, so the examples a newcomer reads first are the ones the
manual shows. A block whose every line an earlier block showed is left out.
"""
import re
import subprocess
import sys


def help_text(riz, *words):
    done = subprocess.run([riz, *words, "--help"], capture_output=True, text=True, check=True,
                          stdin=subprocess.DEVNULL)
    # The usage line names the program by the path it was started with.
    return done.stdout.replace(riz, "riz")


def sections(text):
    """Splits --help output into its description, usage, named blocks and footer."""
    lines = text.rstrip("\n").split("\n")
    description = lines[0]
    usage = next((l[len("Usage: "):] for l in lines if l.startswith("Usage: ")), "riz")
    blocks, footer, current = {}, [], None
    for line in lines[1:]:
        if line.startswith("Usage: "):
            continue
        if re.fullmatch(r"[A-Z][A-Za-z]*:", line):
            current = line[:-1]
            blocks[current] = []
        elif current and (line.startswith(" ") or not line):
            if line or blocks[current]:
                blocks[current].append(line)
        elif line:
            current = None
            footer.append(line)
    for name in blocks:
        while blocks[name] and not blocks[name][-1]:
            blocks[name].pop()
    return description, usage, blocks, footer


def subcommands(block):
    return [(m.group(1), m.group(2)) for m in
            (re.match(r"\s+(\S+)\s+(.*)", l) for l in block) if m]


def options(block):
    found = []
    for line in block:
        head = line.strip().split(" ")[0]
        for word in head.split(","):
            if word.startswith("-"):
                found.append(word)
    return found


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def page_examples(page):
    """Every ```sh block of a Markdown page in which riz is run."""
    blocks, inside, current = [], False, []
    for line in open(page, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("```"):
            if inside and any(l.startswith("$ riz") for l in current):
                blocks.append(current)
            inside, current = line.strip() == "```sh", []
        elif inside:
            current.append(line)
    return blocks


def main():
    riz, man_out, completion_out, *pages = sys.argv[1:]
    description, usage, blocks, footer = sections(help_text(riz))
    version = subprocess.run([riz, "--version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    commands = subcommands(blocks.get("Subcommands", []))

    man = [f'.TH RIZ 1 "" "riz {version}" "User Commands"',
           ".SH NAME", "riz \\- " + roff(description.split(" - ", 1)[-1]),
           ".SH SYNOPSIS", ".B riz", roff(usage.split(" ", 1)[1] if " " in usage else ""),
           ".SH DESCRIPTION", "Survey-coordinate helpers of RA_Riz for shells and scripts.",
           "Each command takes its operands as arguments; the survey computations and",
           ".B angle",
           "also take", ".B \\-", "to read one set a line from standard input.",
           ".SH OPTIONS"]
    man += [".nf"] + [roff(l) for l in blocks.get("Options", [])] + [".fi"]
    man.append(".SH COMMANDS")
    completion_options = {}
    for name, summary in commands:
        sub_description, sub_usage, sub_blocks, sub_footer = sections(help_text(riz, name))
        man += [".SS " + roff(name), roff(summary) + ".", ".PP", ".nf",
                "Usage: " + roff(sub_usage)]
        for block in ("Positionals", "Options"):
            if sub_blocks.get(block):
                man += ["", roff(block + ":")] + [roff(l) for l in sub_blocks[block]]
        if sub_footer:
            man += [""] + [roff(l) for l in sub_footer]
        man.append(".fi")
        completion_options[name] = options(sub_blocks.get("Options", []))
    man.append(".SH EXIT STATUS")
    man += [roff(l) for l in footer if l.startswith("Exit status")] or ["0 done."]
    man.append(".SH EXAMPLES")
    shown = set()
    for block in (block for page in pages for block in page_examples(page)):
        if shown.issuperset(block):
            continue
        shown.update(block)
        man += [".PP", ".nf", ".RS 4"] + [roff(l) for l in block] + [".RE", ".fi"]
    man += [".SH SEE ALSO", "The documentation of RA_Riz (README.md and docs/ in its source), and",
            ".B riz COMMAND \\-\\-help", "."]
    with open(man_out, "w", encoding="utf-8") as out:
        out.write("\n".join(man) + "\n")

    names = " ".join(name for name, _ in commands)
    cases = "\n".join(f"    {name}) opts='{' '.join(opts)}' ;;"
                      for name, opts in completion_options.items())
    with open(completion_out, "w", encoding="utf-8") as out:
        out.write(f"""# bash completion for riz; made from riz --help.
_riz() {{
  local cur=${{COMP_WORDS[COMP_CWORD]}} opts
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W '{names} --help --version' -- "$cur"))
    return
  fi
  case ${{COMP_WORDS[1]}} in
{cases}
    *) opts='' ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$opts" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}}
complete -F _riz riz
""")


if __name__ == "__main__":
    main()
