// riz guid: new random identifiers, one a line.
#include <iostream>
#include <memory>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/utf.h"
#include "tools/riz/commands.h"

namespace riz {

void addGuidCommand(CLI::App& app, int& exitCode) {
  using namespace ra_riz;
  // Held by a shared_ptr so the parsed -n value outlives this function and reaches the callback,
  // which runs later during parsing; without -n it stays 1.
  auto count = std::make_shared<int>(1);
  auto* cmd = app.add_subcommand("guid", "New random identifiers, one a line");
  cmd->add_option("-n", *count, "how many")->check(CLI::Range(1, 1000000));
  cmd->callback([count, &exitCode] {
    const auto mix = clsMix::create();
    // Each new identifier is printed as UTF-8 text on its own line.
    for (int i = 0; i < *count; ++i) std::cout << toUtf8(guidText(mix->CreateGUID())) << '\n';
    exitCode = 0;
  });
}

}  // namespace riz
