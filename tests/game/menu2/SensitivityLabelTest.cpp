// The sensitivity label of both option screens, as the slider sets it: two decimals,
// halves away from zero.
#include <gtest/gtest.h>

#include "game/ui/PausePopupWidget.h"
#include "game/ui/SettingsWidget.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

class SensitivityLabelTest : public MenuScreens {};

TEST_F(SensitivityLabelTest, HalvesRoundAwayFromZeroOnBothScreens) {
  OpenMenu();
  struct Case {
    float value;
    const char* label;
  };
  const Case cases[] = {{0.125f, "X0.13"}, {0.625f, "X0.63"}, {1.875f, "X1.88"}, {0.5f, "X0.50"}};
  for (auto [slider, text] : {std::pair{SettingsWidget::Instance->SensitivitySlider.Get(),
                                        SettingsWidget::Instance->SensitivitySliderText.Get()},
                              std::pair{PausePopupWidget::Instance->SensitivitySlider.Get(),
                                        PausePopupWidget::Instance->SensitivitySliderText.Get()}}) {
    ASSERT_TRUE(slider && text);
    for (const Case& c : cases) {
      slider->set_value(c.value);
      EXPECT_EQ(text->text(), c.label) << c.value;
    }
  }
}

}  // namespace
}  // namespace menu2
