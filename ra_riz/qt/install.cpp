#include "ra_riz/qt/install.h"

#include <memory>

#include "ra_riz/qt/qt_common_dialogs.h"
#include "ra_riz/qt/qt_screen.h"
#include "ra_riz/qt/qt_user_interface.h"
#include "ra_riz/services/services.h"

namespace ra_riz::qt {

void install() {
  platform::install(std::shared_ptr<UserInterface>(std::make_shared<QtUserInterface>()));
  platform::install(std::shared_ptr<const Screen>(std::make_shared<QtScreen>()));
  platform::install(std::shared_ptr<CommonDialogs>(std::make_shared<QtCommonDialogs>()));
}

}  // namespace ra_riz::qt
