/*
 * Plays the Jigsaw board. Every piece keeps its picture cell as its grid slot, and its name
 * "c,r,h,v" gives the cell it stands in and its home cell. LoadBoard reads the grid size, cuts the
 * picture, creates each piece at home and may shuffle; RestorePositions and GetPositions read and
 * write the names as the stored progress. A click selects one piece and the next click swaps it
 * with another, moving both; when the swap's mover ends, the counters update and find the goal.
 * Hover grows and shrinks a piece with copies of the board's prototypes.
 */
#include "modes/jigsaw/JigsawModeManager.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "model/ControlFactory.h"
#include "modes/LevelNumbers.h"
#include "modes/LevelWords.h"
#include "modes/PieceGameMode.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "modifiers/Mover.h"
#include "particles/EmitRegion.h"
#include "particles/Emitter.h"
#include "properties/ElementAttributes.h"
#include "shell/Game.h"
#include "widgets/Label.h"
#include "xml/XmlElement.h"

namespace {

const wchar_t kParticlesFile[] = L"scripts/psystems.xml";
// The emitter is loaded by this name; its sparkles mark the selected piece.
const wchar_t kEmitterName[] = L"JigsawEmitter";
// Long enough to outlast any selection.
constexpr unsigned kSelectionMs = 99999999;

}  // namespace

JigsawModeManager::JigsawModeManager()
    : PieceBoard(L"JigsawModeManager", L"LevelJigsawPieceMouseEnter", L"LevelJigsawPieceMouseLeave") {}

void JigsawModeManager::ReleaseGrid(bool deletePieces) {
  ReleasePieces(deletePieces);
  // A selection held by name would otherwise carry over to the new pieces, which reuse the same
  // names.
  selectedName.clear();
  clickedName.clear();
  // The mover belonged to an old piece, and its end message must no longer count for this board.
  pendingMover = nullptr;
}

bool JigsawModeManager::LoadBoard(LLF::XmlElement& level, bool shuffle) {
  // A background that did not load is logged; the board keeps its size
  // and plays over the placeholder box.
  SetImage(L"ljs_background");
  SetRenderable(true);
  // Unknown attributes are warned about, and the load goes on.
  LevelWords::CheckAttributes(level, LevelWords::JigsawLevelAttributes());
  const std::wstring imageFile = level.GetAttribute(L"imageFile", L"").GetValue();
  // A board needs two different cells to shuffle and to swap.
  const HLF::NumberRange sideRange{1.0, static_cast<double>(kMaxPieces)};
  int columns = 0;
  int lines = 0;
  // Each side is read exactly in the range 1 to kMaxPieces, and a refused value ends the load.
  if (!HLF::ReadExactNumber(level, L"cols", sideRange, LevelNumbers::kRefused, columns) ||
      !HLF::ReadExactNumber(level, L"rows", sideRange, LevelNumbers::kRefused, lines)) {
    return false;
  }
  // The product is computed in long long. For example, cols 1 and rows 1 give one piece, which is
  // refused, while 7 x 3 gives 21.
  if (static_cast<long long>(columns) * lines < 2 || static_cast<long long>(columns) * lines > kMaxPieces) {
    WriteLog(L"Error: JigsawModeManager - the level's board of cols=\"" + LLF::ToString(columns) +
             L"\" and rows=\"" + LLF::ToString(lines) + L"\" (" +
             std::to_wstring(static_cast<long long>(columns) * lines) +
             L" pieces) can't be played; it needs two to " + LLF::ToString(kMaxPieces) + L" pieces.");
    LevelNumbers::ReportRefusal(L"its board of " + LLF::ToString(columns) + L" x " + LLF::ToString(lines) +
                                L" pieces cannot be played (two to " + LLF::ToString(kMaxPieces) +
                                L" pieces can)");
    return false;
  }
  LLF::Image* image =
      LoadPicture(imageFile, columns, lines,
                  L"cols=\"" + LLF::ToString(columns) + L"\" and rows=\"" + LLF::ToString(lines) + L"\"");
  if (!image) {
    return false;
  }
  // The old grid is released only once the new picture is in hand, so a failed load leaves the
  // board as it was.
  ReleaseGrid(true);
  cols = columns;
  rows = lines;
  CutPicture(image, cols, rows);
  // The cell size can be a fraction of a pixel: 710 / 7 gives 101.43.
  cellWidth = static_cast<float>(picture->GetWidth()) / static_cast<float>(cols);
  cellHeight = static_cast<float>(picture->GetHeight()) / static_cast<float>(rows);

  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      HLF::StaticImage* piece = NewPiece(c, r, cellWidth, cellHeight);
      piece->SetPosition(CellPosition(c, r));
      // Each piece is named c,r,c,r and so starts at home, and the board stays solved until it is
      // shuffled.
      piece->SetName(MakeName(c, r, c, r));
      AddChild(piece);
      grid[r][c] = piece;
    }
  }

  // The emitter is loaded only once and is kept across reloads, added after the pieces.
  if (!emitter) {
    HLF::Control* control = HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(
        kParticlesFile, L"particlesystems", kEmitterName);
    emitter = dynamic_cast<HLF::Emitter*>(control);
    if (emitter) {
      AddChild(emitter);
    } else {
      delete control;
      WriteLog(std::wstring(L"Warning: JigsawModeManager - no emitter \"") + kEmitterName + L"\" in " +
               kParticlesFile + L"; the selection shows without sparkles.");
    }
  }
  // A board with stored positions is not shuffled here; the mode lays the positions over it
  // instead.
  if (shuffle) {
    Shuffle();
  }
  return true;
}

void JigsawModeManager::Shuffle() {
  const int count = cols * rows;
  if (count < 2) {
    return;
  }
  // Both cells uniformly over the whole grid, so the last cell moves as
  // often as any other.
  for (int i = 0; i < kShuffleSwaps; ++i) {
    // Slot u is row u / cols and column u % cols: with cols 7, u = 9 is row 1, column 2.
    const int u = LLF::RandomInt() % count;
    int v = LLF::RandomInt() % count;
    while (v == u) {
      v = LLF::RandomInt() % count;
    }
    // These swaps are instant: no mover, no sound and no counter update during the shuffle.
    SwapPieces(grid[u / cols][u % cols]->GetName(), grid[v / cols][v % cols]->GetName(), true);
  }
  // A board that happens to come out finished would be won before the
  // player sees it (a board of two always does): one more pair trades.
  if (CountCorrect() == count) {
    const int u = LLF::RandomInt() % count;
    // The offset runs from 1 to count - 1, so v always differs from u: with count 2 and u = 1, v
    // is 0.
    const int v = (u + 1 + LLF::RandomInt() % (count - 1)) % count;
    SwapPieces(grid[u / cols][u % cols]->GetName(), grid[v / cols][v % cols]->GetName(), true);
  }
}

LLF::Vector2 JigsawModeManager::CellPosition(int column, int row) const {
  // With 100 x 100 cells, cell (2, 1) lies at (244, 144) from the origin of 44.
  return LLF::Vector2(kOrigin + static_cast<float>(column) * cellWidth,
                      kOrigin + static_cast<float>(row) * cellHeight);
}

// A name has four decimal fields split by commas, each of one to six digits, so no field overflows
// an int. An empty field, a sign, a fifth field or any other text fails: "3,1,0,2" gives 3, 1, 0,
// 2, while "1,2,3,4,5" fails on "4,5".
bool JigsawModeManager::ParseName(const std::wstring& name, int numbers[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t end = i < 3 ? name.find(L',', start) : name.size();
    if (end == std::wstring::npos || end == start || end - start > 6) {
      return false;
    }
    int value = 0;
    for (size_t k = start; k < end; ++k) {
      if (name[k] < L'0' || name[k] > L'9') {
        return false;
      }
      value = value * 10 + (name[k] - L'0');
    }
    numbers[i] = value;
    start = end + 1;
  }
  return true;
}

std::wstring JigsawModeManager::MakeName(int c, int r, int h, int v) {
  return LLF::ToString(c) + L"," + LLF::ToString(r) + L"," + LLF::ToString(h) + L"," + LLF::ToString(v);
}

// Names stay unique while each piece stands in a cell of its own, so the first match is the piece.
HLF::StaticImage* JigsawModeManager::FindPiece(const std::wstring& name) const {
  for (const auto& row : grid) {
    for (HLF::StaticImage* piece : row) {
      if (piece->GetName() == name) {
        return piece;
      }
    }
  }
  return nullptr;
}

// This finds a piece by its current cell, the first two fields, and not by its grid slot, which is
// its home.
HLF::StaticImage* JigsawModeManager::GetPieceAt(int column, int row) const {
  for (const auto& line : grid) {
    for (HLF::StaticImage* piece : line) {
      int n[4];
      if (ParseName(piece->GetName(), n) && n[0] == column && n[1] == row) {
        return piece;
      }
    }
  }
  return nullptr;
}

void JigsawModeManager::SwapPieces(const std::wstring& nameA, const std::wstring& nameB, bool instant) {
  int a[4];
  int b[4];
  HLF::StaticImage* pieceA = FindPiece(nameA);
  HLF::StaticImage* pieceB = FindPiece(nameB);
  if (!pieceA || !pieceB || pieceA == pieceB || !ParseName(nameA, a) || !ParseName(nameB, b)) {
    return;
  }
  // Only the cells are traded and each piece keeps its home: "0,0,0,0" and "1,0,1,0" become
  // "1,0,0,0" and "0,0,1,0".
  pieceA->SetName(MakeName(b[0], b[1], a[2], a[3]));
  pieceB->SetName(MakeName(a[0], a[1], b[2], b[3]));
  const LLF::Vector2 positionA = pieceA->GetPosition();
  const LLF::Vector2 positionB = pieceB->GetPosition();
  // The shuffle uses this path, which gives no sound and no counter update.
  if (instant) {
    pieceA->SetPosition(positionB);
    pieceB->SetPosition(positionA);
    return;
  }
  // Both pieces are brought above the others while they cross.
  pieceA->BringToFront();
  pieceB->BringToFront();
  auto* moverA = new HLF::Mover(pieceA, nullptr, positionA, positionB, kSwapMs, 0, false);
  // Only A's mover is watched. Both movers run kSwapMs, and the end of A's updates the counters
  // once per swap.
  pendingMover = moverA;
  moverA->AddReceiver(this);
  auto* moverB = new HLF::Mover(pieceB, nullptr, positionB, positionA, kSwapMs, 0, false);
  pieceA->AddAndStartModifier(moverA);
  pieceB->AddAndStartModifier(moverB);
  PlayBoardSound(L"jigsaw_change");
}

// Takes count entries, each ended by ';' and in range, with no home and no cell used twice, so the
// value must be a whole permutation of the grid; any text after the last entry refuses it. Nothing
// is renamed until every entry passes, so a refused value leaves the board as loaded.
bool JigsawModeManager::RestorePositions(const std::wstring& positions) {
  const int count = cols * rows;
  if (count <= 0) {
    return false;
  }
  std::vector<std::pair<HLF::StaticImage*, std::wstring>> names;
  std::set<int> homes;
  std::set<int> cells;
  size_t start = 0;
  for (int i = 0; i < count; ++i) {
    const size_t end = positions.find(L';', start);
    if (end == std::wstring::npos) {
      return false;
    }
    const std::wstring entry = positions.substr(start, end - start);
    start = end + 1;
    int n[4];
    if (!ParseName(entry, n) || n[0] >= cols || n[1] >= rows || n[2] >= cols || n[3] >= rows) {
      return false;
    }
    if (!homes.insert(n[3] * cols + n[2]).second || !cells.insert(n[1] * cols + n[0]).second) {
      return false;
    }
    // The piece is found by its home, its grid slot, whatever cell it stood in before.
    names.emplace_back(grid[n[3]][n[2]], entry);
  }
  if (start != positions.size()) {
    return false;
  }
  for (const auto& [piece, name] : names) {
    int n[4];
    ParseName(name, n);
    piece->SetName(name);
    piece->SetPosition(CellPosition(n[0], n[1]));
  }
  return true;
}

// Names are written in home order, each ended by ';'. A 2 x 1 board with its two pieces traded
// gives "1,0,0,0;0,0,1,0;", which RestorePositions reads back.
std::wstring JigsawModeManager::GetPositions() const {
  std::wstring value;
  for (const auto& row : grid) {
    for (const HLF::StaticImage* piece : row) {
      value += piece->GetName() + L";";
    }
  }
  return value;
}

bool JigsawModeManager::StandsCorrectly(const HLF::Control* piece) const {
  int n[4];
  // A piece stands correctly when its current cell is its home.
  return ParseName(piece->GetName(), n) && n[0] == n[2] && n[1] == n[3];
}

void JigsawModeManager::OnGoal() {
  for (const auto& row : grid) {
    for (HLF::StaticImage* piece : row) {
      // Every piece gets a fader over the range 96 to 255 across 1000.
      auto* fader = new HLF::Fader(piece, nullptr, nullptr, HLF::Fader::FADE_RANGE, 1000, 0);
      fader->SetFadeRange(96, 255);
      piece->AddAndStartModifier(fader);
    }
  }
}

bool JigsawModeManager::IsBusy(const HLF::Control* piece) {
  // Any running effect counts here, hover included.
  for (int i = 0; i < piece->GetEffectsCount(); ++i) {
    const HLF::Effect* effect = piece->GetEffect(i);
    if (effect && effect->IsRunning()) {
      return true;
    }
  }
  return false;
}

bool JigsawModeManager::IsBusyBesidesHover(const HLF::Control* piece) const {
  // The grow under the mouse starts as the mouse comes onto the piece; a
  // click right after it is the player's and counts.
  for (int i = 0; i < piece->GetEffectsCount(); ++i) {
    const HLF::Effect* effect = piece->GetEffect(i);
    if (!effect || !effect->IsRunning()) {
      continue;
    }
    const std::wstring name = effect->GetName();
    const bool hover = (mouseEnterEffect && name == mouseEnterEffect->GetName()) ||
                       (mouseLeaveEffect && name == mouseLeaveEffect->GetName());
    if (!hover) {
      return true;
    }
  }
  return false;
}

void JigsawModeManager::StartHoverEffect(HLF::Control* piece, const HLF::Effect* prototype) {
  // No prototype, or an empty one, starts nothing.
  if (!prototype || prototype->GetModifiersCount() == 0) {
    return;
  }
  auto* effect = new HLF::Effect();
  effect->CopyFrom(*prototype);
  // The grown piece goes over its neighbours, and the sparkles go over it.
  piece->BringToFront();
  piece->AddAndStartEffect(effect);
  if (emitter) {
    emitter->BringToFront();
  }
}

bool JigsawModeManager::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return true;
  }
  const int code = msg->GetCode();
  // The swap's end is sent by the mover, not by a piece.
  if (code == HLF::MOD_MSG_END && pendingMover && msg->GetSender() == pendingMover) {
    pendingMover = nullptr;
    UpdateCounters();
    return true;
  }
  auto* piece = dynamic_cast<HLF::StaticImage*>(msg->GetSender());
  // Messages that arrive outside play, or from controls other than this board's own pieces, are
  // taken and ignored.
  if (!owner || !owner->IsPlaying() || !piece || piece->GetParent() != this) {
    return true;
  }
  switch (code) {
    case HLF::CTRL_MSG_MOUSE_ENTER:
      // A piece that is already running an effect, already home or disabled does not grow.
      if (IsBusy(piece) || StandsCorrectly(piece) || !piece->IsEnabled()) {
        break;
      }
      StartHoverEffect(piece, mouseEnterEffect);
      PlayBoardSound(L"rotation_over");
      ResetFrameTime();
      break;
    case HLF::CTRL_MSG_MOUSE_LEAVE: {
      const LLF::Vector2 scale = piece->GetScale();
      // There is nothing to shrink at scale 1, and a piece busy with an effect other than hover is
      // left alone.
      if ((scale.x == 1.0f && scale.y == 1.0f) || IsBusyBesidesHover(piece) || !piece->IsEnabled()) {
        break;
      }
      // A mouse that leaves while the piece still grows would otherwise
      // leave it grown once the grow ends: the grow ends at once and the
      // shrink follows.
      for (int i = 0; i < piece->GetEffectsCount(); ++i) {
        HLF::Effect* effect = piece->GetEffect(i);
        if (effect && effect->IsRunning()) {
          effect->Stop(true);
        }
      }
      StartHoverEffect(piece, mouseLeaveEffect);
      ResetFrameTime();
      break;
    }
    case HLF::CTRL_MSG_CLICK:
      // A piece still moving from a swap waits: a second move on it would
      // leave it between two cells.
      if (IsBusyBesidesHover(piece) || piece->GetModifiersCount() > 0) {
        break;
      }
      OnPieceClick(piece);
      break;
    default:
      break;
  }
  return true;
}

void JigsawModeManager::OnPieceClick(HLF::StaticImage* piece) {
  const std::wstring name = piece->GetName();
  // On the first click the piece is selected, and the sparkles are framed on it.
  if (selectedName.empty()) {
    selectedName = name;
    if (emitter) {
      emitter->BringToFront();
      emitter->SetPosition(piece->GetPosition());
      const LLF::Point size = piece->GetSize();
      if (HLF::EmitRegion* region = emitter->GetEmitRegion()) {
        region->SetData(L"0,0," + LLF::ToString(size.x) + L"," + LLF::ToString(size.y) + L";2,2," +
                        LLF::ToString(size.x - 4) + L"," + LLF::ToString(size.y - 4));
      }
      // kSelectionMs keeps the sparkles going until Deselect stops them.
      emitter->Start(kSelectionMs);
    }
  } else {
    // Clicking the selected piece again only deselects it; clicking another piece swaps the two
    // and counts as a move.
    if (name != selectedName) {
      clickedName = name;
      SwapPieces(selectedName, clickedName, false);
      if (owner) {
        owner->CountMove();
      }
    }
    Deselect();
  }
  // Both the first and the second click play the click sound.
  PlayBoardSound(L"jigsaw_click");
  ResetFrameTime();
}

void JigsawModeManager::Deselect() {
  selectedName.clear();
  clickedName.clear();
  if (emitter) {
    // The sparkles stop, and the emitter stays above the pieces.
    emitter->Stop();
    emitter->BringToFront();
  }
}
