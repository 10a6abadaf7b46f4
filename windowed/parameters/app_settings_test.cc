#include "windowed/parameters/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/finds/test_support.h"
#include "windowed/test_support/environment_value.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

class AppSettingsTest : public ScratchFolderTest {};

TEST_F(AppSettingsTest, PathFollowsTheConfigurationFolder) {
  const EnvironmentValue home("HOME", "/home/someone");
  const struct {
    const char* xdgConfigHome;
    const char* path;
  } cases[] = {
      {"/conf", "/conf/drovik/drovik.conf"},
      {nullptr, "/home/someone/.config/drovik/drovik.conf"},
      {"relative/conf", "/home/someone/.config/drovik/drovik.conf"},  // ignored, by the conventions
  };
  for (const auto& c : cases) {
    const EnvironmentValue config("XDG_CONFIG_HOME", c.xdgConfigHome);
    EXPECT_EQ(AppSettingsPath(), c.path) << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
  }
}

TEST_F(AppSettingsTest, ValuesReadAsWrittenAndOtherLinesStay) {
  AppSettings settings =
      AppSettings::FromText("# mine\r\nform.png=1\n\nsort=score\nwith=equals=sign\nsort=name");
  EXPECT_EQ(settings.Value("sort"), "name");  // the last of a key counts
  EXPECT_EQ(settings.Value("form.png"), "1");
  EXPECT_EQ(settings.Value("with"), "equals=sign");
  EXPECT_EQ(settings.Value("# mine"), std::nullopt);
  EXPECT_EQ(settings.Value(""), std::nullopt);
  EXPECT_EQ(settings.Value("missing"), std::nullopt);

  settings.Set("sort", "date\nextra=1");
  settings.Set("new", "");
  settings.Set("bad=key", "x");
  settings.Set("", "x");
  EXPECT_EQ(settings.Text(), "# mine\nform.png=1\n\nsort=date\nwith=equals=sign\nnew=\n");
  EXPECT_EQ(settings.Value("extra"), std::nullopt);
  EXPECT_EQ(settings.Value("new"), "");
}

TEST_F(AppSettingsTest, FlagsReadOnlyOneAndZero) {
  const AppSettings settings = AppSettings::FromText("on=1\noff=0\nother=yes\n");
  for (bool fallback : {false, true}) {
    EXPECT_TRUE(settings.Flag("on", fallback));
    EXPECT_FALSE(settings.Flag("off", fallback));
    EXPECT_EQ(settings.Flag("other", fallback), fallback);
    EXPECT_EQ(settings.Flag("missing", fallback), fallback);
  }
}

TEST_F(AppSettingsTest, StoreKeepsWhatOthersStoredAndMakesItsFolders) {
  const std::string path = folder_ + "/a/b/drovik.conf";
  EXPECT_TRUE(StoreAppSettings(path, {{"form.png", "1"}}));
  // Another window, with its own copy read long ago, stores its key.
  EXPECT_TRUE(StoreAppSettings(path, {{"gallery.sort", "score"}, {"gallery.hide", "40"}}));
  EXPECT_TRUE(StoreAppSettings(path, {{"form.png", "0"}}));
  EXPECT_EQ(ReadFile(path), "form.png=0\ngallery.sort=score\ngallery.hide=40\n");
  const AppSettings read = AppSettings::Read(path);
  EXPECT_EQ(read.error(), "");
  EXPECT_EQ(read.Value("gallery.sort"), "score");
}

TEST_F(AppSettingsTest, FileThatIsNotOursIsNeitherReadNorReplaced) {
  const std::string large = Write("large.conf", "form.png=1\n" + std::string(kMostAppSettingsBytes, '#'));
  const std::string missing = folder_ + "/missing.conf";
  const std::string folder = folder_;
  const struct {
    std::string path;
    bool errorExpected;
  } cases[] = {{large, true}, {folder, true}, {"/dev/zero", true}, {missing, false}, {"", false}};
  for (const auto& c : cases) {
    const AppSettings read = AppSettings::Read(c.path);
    EXPECT_EQ(read.Value("form.png"), std::nullopt) << c.path;
    EXPECT_EQ(!read.error().empty(), c.errorExpected) << c.path << ": " << read.error();
  }
  const std::string before = ReadFile(large);
  EXPECT_FALSE(StoreAppSettings(large, {{"form.png", "0"}}));
  EXPECT_EQ(ReadFile(large), before);
  EXPECT_FALSE(StoreAppSettings("", {{"form.png", "0"}}));
}

}  // namespace
