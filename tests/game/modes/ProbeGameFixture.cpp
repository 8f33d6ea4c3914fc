/*
 * Gives each test its own started game, with d1_puzzle retyped to the probe mode and Prepare's
 * changes applied first; TearDown ends the run before unregistering the mode.
 */
#include "ProbeGameFixture.h"

#include "ProbeMode.h"
#include "flow/TheZentaScript.h"

namespace QmTest {

void ProbeGameFixture::SetUp() {
  ASSERT_NO_FATAL_FAILURE(NewGame());
}

void ProbeGameFixture::TearDown() {
  run.reset();
  ProbeMode::Unregister();
}

void ProbeGameFixture::NewGame() {
  run.reset();
  run = std::make_unique<GameAtMenu>();
  ASSERT_TRUE(RetypeLevel(run->Program(), "d1_puzzle", "probe"));
  ASSERT_NO_FATAL_FAILURE(Prepare(run->Program()));
  ASSERT_TRUE(run->Start());
  GameAtMenu::SkipMapIntro();
}

void ProbeGameFixture::Run(unsigned total, unsigned step) {
  // Steps whole chunks, so a total not divisible by step overshoots: Run(250) steps 100 three
  // times, 300 in all.
  for (unsigned t = 0; t < total; t += step) Game().Frame(step);
}

bool ProbeGameFixture::ScriptReaches(int state) {
  return Game().FramesUntil([&] { return TheScript().GetState() == state; });
}

}  // namespace QmTest
