// riz path: a path taken apart as the file-name members take it.
#include <iostream>
#include <memory>
#include <string>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/utf.h"
#include "tools/riz/commands.h"

namespace riz {

void addPathCommand(CLI::App& app, int& exitCode) {
  using namespace ra_riz;
  // Shared so PART and PATH, filled during parsing, are still there when the callback runs.
  auto part = std::make_shared<std::string>();
  auto path = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand("path", "Take a path apart: dir, name, base, short, ext or trim");
  cmd->add_option("PART", *part,
                  "dir (folder), name, base (name without extension), short (name), ext, trim "
                  "(path without extension)")
      ->required()
      ->check(CLI::IsMember({"dir", "name", "short", "ext", "trim", "base"}));
  cmd->add_option("PATH", *path, "the path")->required();
  cmd->callback([part, path, &exitCode] {
    const auto mix = clsMix::create();
    const String p = fromUtf8(*path);
    String result;
    // IsMember admits only these six words, so exactly one branch sets result.
    if (*part == "dir") result = mix->fFile_GetPath(p);
    if (*part == "name") result = mix->fFile_GetName(p);
    // base passes false to fFile_GetName, the call the PART help gives as the name without
    // extension.
    if (*part == "base") result = mix->fFile_GetName(p, false);
    if (*part == "short") result = mix->fFile_ShortName(p);
    if (*part == "ext") result = mix->fFile_GetExt(p);
    if (*part == "trim") result = mix->fFile_TrimExt(p);
    // An empty result still prints a line, so a script reads one line either way.
    std::cout << toUtf8(result) << '\n';
    exitCode = 0;
  });
}

}  // namespace riz
