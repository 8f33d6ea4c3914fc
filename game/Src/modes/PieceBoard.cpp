/*
 * Holds a grid of picture pieces cut from one image and reports to the mode that owns it. A
 * derived board calls LoadPicture, then CutPicture on the image it returns, then NewPiece for each
 * cell; it adds each piece as a child and stores it in grid[row][column], and ReleasePieces undoes
 * all of this. The pieces send their messages to the board, and the derived board handles them.
 * After a move it calls UpdateCounters, which fills the owner's counters and, once every piece
 * stands correctly, runs the owner's goal, the hover shrink and OnGoal, in that order. The owner,
 * the picture and the hover prototypes are shared with the derived boards.
 */
#include "modes/PieceBoard.h"

#include <utility>

#include "core/Log.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "modes/LevelNumbers.h"
#include "modes/PieceGameMode.h"
#include "modifiers/Effect.h"
#include "shell/Game.h"
#include "widgets/Label.h"

namespace {

// Both hover prototypes are read from this one file, each under its own effect name.
const wchar_t kEffectsFile[] = L"scripts/effects.xml";

}  // namespace

PieceBoard::PieceBoard(const std::wstring& name, const wchar_t* mouseEnter, const wchar_t* mouseLeave)
    : HLF::StaticImage(name), logName(name) {
  SetSize(800, 600);
  // The prototypes are never started on the board itself; each piece gets its own copy, as in
  // ShrinkGrownPieces.
  mouseEnterEffect = new HLF::Effect();
  mouseEnterEffect->LoadFromFile(kEffectsFile, mouseEnter);
  mouseLeaveEffect = new HLF::Effect();
  mouseLeaveEffect->LoadFromFile(kEffectsFile, mouseLeave);
}

PieceBoard::~PieceBoard() {
  delete mouseEnterEffect;
  delete mouseLeaveEffect;
  // False, because the pieces are children and go with the control itself; only the grid's
  // pointers and the picture are dropped here.
  ReleasePieces(false);
}

void PieceBoard::WriteLog(const std::wstring& line) const {
  LLF::Log::GetInstance().Write(line);
}

void PieceBoard::ReleasePieces(bool deletePieces) {
  // The pieces are children: they go with the board, or here when a new
  // board replaces them.
  if (deletePieces) {
    for (const auto& row : grid) {
      for (HLF::StaticImage* piece : row) {
        // Each piece is taken out of the children with the delete flag set, so a reload leaves
        // none of the old pieces behind.
        RemoveChild(piece, true);
      }
    }
  }
  // The grid is emptied in both cases, so IsLoaded stays false until CutPicture sizes the grid
  // again.
  grid.clear();
  if (picture) {
    LLF::ImagesManager::GetInstance().FreeImage(picture);
    picture = nullptr;
  }
}

void PieceBoard::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  HLF::StaticImage::Render(rs, parent);
  // The owner's gradient is drawn after the board's own render, and only while the board is
  // visible and has an owner.
  if (owner && IsVisible()) {
    owner->DrawGradientFade(rs);
  }
}

LLF::Image* PieceBoard::LoadPicture(const std::wstring& imageFile, int cols, int rows,
                                    const std::wstring& gridText) {
  // An empty name is never handed to the images manager.
  LLF::Image* image =
      imageFile.empty() ? nullptr : LLF::ImagesManager::GetInstance().LoadImage(imageFile, L"", false, true);
  if (!image) {
    // The images manager has named the file and said why; this says what
    // it means here.
    WriteLog(L"Error: " + logName +
             (imageFile.empty()
                  ? std::wstring(L" - the level names no picture.")
                  : std::wstring(L" - the level's picture did not load; no board is cut from it.")));
    // Only a missing name is reported as a refusal; a picture that fails to load is only logged.
    if (imageFile.empty()) {
      LevelNumbers::ReportRefusal(L"it names no picture to cut into pieces");
    }
    return nullptr;
  }
  const unsigned width = image->GetWidth();
  const unsigned height = image->GetHeight();
  const std::wstring size =
      LLF::ToString(static_cast<int>(width)) + L" x " + LLF::ToString(static_cast<int>(height));
  // Each piece needs at least one pixel a side. A picture 5 pixels wide with cols 7 is refused,
  // and the image is freed because no board takes it.
  if (width < static_cast<unsigned>(cols) || height < static_cast<unsigned>(rows)) {
    WriteLog(L"Error: " + logName + L" - the picture \"" + imageFile + L"\" (" + size +
             L" pixels) is smaller than its grid of " + gridText + L".");
    LevelNumbers::ReportRefusal(L"its picture is too small for " + LLF::ToString(cols) + L" x " +
                                LLF::ToString(rows) + L" pieces");
    LLF::ImagesManager::GetInstance().FreeImage(image);
    return nullptr;
  }
  // For example, 700 x 300 with cols 7 and rows 3 gives pieces of 100 x 100 and no warning. 710 x
  // 300 gives 101.43 across and a warning, and the picture is still returned.
  if (width % static_cast<unsigned>(cols) != 0 || height % static_cast<unsigned>(rows) != 0) {
    // The file is named only while a ReadingFile is open, as during the mode's LoadLevel.
    const std::wstring& file = HLF::ReadingFile::Current();
    WriteLog(L"Warning: " + logName + L" - " + (file.empty() ? std::wstring() : file + L": ") +
             L"the picture \"" + imageFile + L"\" (" + size + L" pixels) is not cut into whole pieces by " +
             gridText + L" (" + LLF::ToString(static_cast<float>(width) / static_cast<float>(cols)) + L" x " +
             LLF::ToString(static_cast<float>(height) / static_cast<float>(rows)) +
             L" pixels each), so lines show between the pieces; give the picture a size the grid divides.");
  }
  return image;
}

void PieceBoard::CutPicture(LLF::Image* image, int cols, int rows) {
  // From here on the board owns the image, and ReleasePieces frees it.
  picture = image;
  // The image is cut into cols cells across and rows loops down; each piece picks its cell and
  // loop in NewPiece.
  picture->SetCellsCount(static_cast<unsigned>(cols), true);
  picture->SetLoopsCount(static_cast<unsigned>(rows), true);
  // Every slot starts null. The caller must fill each one, because the walks over the grid
  // (CountCorrect, UpdateCounters, ShrinkGrownPieces) use every entry as a piece.
  grid.assign(static_cast<size_t>(rows), std::vector<HLF::StaticImage*>(static_cast<size_t>(cols), nullptr));
}

HLF::StaticImage* PieceBoard::NewPiece(int column, int row, float width, float height) {
  auto* piece = new HLF::StaticImage();
  piece->SetImageObject(picture);
  piece->SetCell(column);
  piece->SetLoop(row);
  // Scaling turns about the piece's middle: a 100 x 100 cell gets the centre (50, 50).
  piece->SetTransformCenter(LLF::Vector2(width * 0.5f, height * 0.5f));
  // The piece's mouse and click messages go to the board's OnMessage.
  piece->AddReceiver(this);
  return piece;
}

HLF::StaticImage* PieceBoard::GetPiece(int column, int row) const {
  // Both indices are checked against the grid's actual sizes, so any pair outside it returns null
  // instead of reading out of range.
  if (row < 0 || static_cast<size_t>(row) >= grid.size() || column < 0 ||
      static_cast<size_t>(column) >= grid[static_cast<size_t>(row)].size()) {
    return nullptr;
  }
  return grid[row][column];
}

int PieceBoard::CountCorrect() const {
  int correct = 0;
  for (const auto& row : grid) {
    for (const HLF::StaticImage* piece : row) {
      // StandsCorrectly is the derived board's rule; for Jigsaw, a piece counts as correct when
      // its current cell is its home.
      correct += StandsCorrectly(piece) ? 1 : 0;
    }
  }
  return correct;
}

void PieceBoard::UpdateCounters() {
  // Before a grid exists, the panel keeps whatever counters the level screen set.
  if (!IsLoaded()) {
    return;
  }
  // The total counts grid slots. A 7 x 3 grid gives 21; with 19 correct, incorrect is 2 and there
  // is no goal.
  int total = 0;
  for (const auto& row : grid) {
    total += static_cast<int>(row.size());
  }
  const int correct = CountCorrect();
  const int incorrect = total - correct;
  if (HLF::Control* panel = owner ? owner->GetItemsPanel() : nullptr) {
    const std::pair<const wchar_t*, int> counters[] = {
        {L"correct_num", correct}, {L"incorrect_num", incorrect}, {L"total_num", total}};
    for (const auto& [name, value] : counters) {
      // A counter that is missing from the panel, or is not a label, is skipped.
      if (auto* label = dynamic_cast<HLF::Label*>(panel->GetChildByName(name))) {
        label->SetText(LLF::ToString(value));
      }
    }
  }
  // Without an owner there is no goal to meet, so nothing more is done.
  if (incorrect != 0 || !owner) {
    return;
  }
  // The owner wins first, then the pieces still grown are shrunk, then the board adds its own
  // ending.
  owner->GoalMet();
  ShrinkGrownPieces();
  OnGoal();
}

void PieceBoard::ShrinkGrownPieces() {
  // Without a leave prototype, or with an empty one, there is nothing to shrink the pieces with.
  if (!mouseLeaveEffect || mouseLeaveEffect->GetModifiersCount() == 0) {
    return;
  }
  for (const auto& row : grid) {
    for (HLF::StaticImage* piece : row) {
      bool shrinking = false;
      for (int i = 0; i < piece->GetEffectsCount(); ++i) {
        HLF::Effect* effect = piece->GetEffect(i);
        if (!effect || !effect->IsRunning()) {
          continue;
        }
        if (effect->GetName() == mouseLeaveEffect->GetName()) {
          shrinking = true;
        } else if (mouseEnterEffect && effect->GetName() == mouseEnterEffect->GetName()) {
          // The shrink starts from the grown size.
          effect->Stop(true);
        }
      }
      const LLF::Vector2 scale = piece->GetScale();
      // A piece that is already shrinking, or already at scale 1, is left alone, so no second
      // shrink is stacked on it.
      if (shrinking || (scale.x == 1.0f && scale.y == 1.0f)) {
        continue;
      }
      // Each piece gets its own copy, and the prototype stays with the board.
      auto* effect = new HLF::Effect();
      effect->CopyFrom(*mouseLeaveEffect);
      piece->AddAndStartEffect(effect);
    }
  }
}

void PieceBoard::ResetFrameTime() {
  // When there is no game instance, nothing is reset.
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->ResetFrameTime();
  }
}

void PieceBoard::PlayBoardSound(const std::wstring& id) {
  // Sounds go through the owning mode, so a board with no owner stays silent.
  if (owner) {
    owner->PlayBoardSound(id);
  }
}
