// The player's figure and its single shot: walking, animation, facing, firing, wrapping.
#include "game/game.h"
#include "kit/kit.h"

void MovePlayer() {
    // Branches run in the order Up, Left, Right, Down; the last one that runs sets the cell
    // and the facing, and opposite keys cancel each other's move.
    if (IsKeyDown(KeyUp)) {
        NextY = PlayerY - 3;
        WalkCountUp++;
        if (IsKeyDown(KeyX)) NextY -= 3;
        if (WalkCountUp == 32) WalkCountUp = 0;
        PlayerCell = 0 + WalkCountUp / 8;
        PlayerY = NextY;
        Facing = DirUp;
    }
    if (IsKeyDown(KeyLeft)) {
        NextX = PlayerX - 3;
        WalkCountLeft++;
        if (IsKeyDown(KeyX)) NextX -= 3;
        if (WalkCountLeft == 32) WalkCountLeft = 0;
        PlayerCell = 12 + WalkCountLeft / 8;
        PlayerX = NextX;
        Facing = DirLeft;
    }
    if (IsKeyDown(KeyRight)) {
        NextX = PlayerX + 3;
        WalkCountRight++;
        if (IsKeyDown(KeyX)) NextX += 3;
        if (WalkCountRight == 32) WalkCountRight = 0;
        PlayerCell = 4 + WalkCountRight / 8;
        PlayerX = NextX;
        Facing = DirRight;
    }
    if (IsKeyDown(KeyDown)) {
        NextY = PlayerY + 3;
        WalkCountDown++;
        if (IsKeyDown(KeyX)) NextY += 3;
        if (WalkCountDown == 32) WalkCountDown = 0;
        PlayerCell = 8 + WalkCountDown / 8;
        PlayerY = NextY;
        Facing = DirDown;
    }
}

void UpdateShot() {
    int fireHeld = IsKeyDown(KeyZ);
    if (ShotActive == 1) {
        if (ShotDir == DirDown) ShotY += 10;
        if (ShotDir == DirUp) ShotY -= 10;
        if (ShotDir == DirLeft) ShotX -= 10;
        if (ShotDir == DirRight) ShotX += 10;
    }
    // Only the coordinate that left the field goes off screen.
    if (ShotY >= 480 || ShotY <= -10) {
        ShotActive = 0;
        ShotY = OffScreenPos;
    }
    if (ShotX <= -10 || ShotX >= 640) {
        ShotActive = 0;
        ShotX = OffScreenPos;
    }
    // A new shot starts from the position before the wrap and first moves next frame; this
    // offset is also how the shot penalty knows the frame of the fire.
    if (ShotActive == 0 && fireHeld) {
        ShotX = PlayerX - 2;
        ShotY = PlayerY + 1;
        ShotActive = 1;
        ShotDir = Facing;
        PlaySoundHandle(ShotSound, PlayOnce);
    }
}

void WrapPlayer() {
    // The right and bottom edges wrap at the edge itself, the left and top ones 20 px beyond.
    if (NextY >= 480) NextY = -9;
    if (NextX >= 640) {
        NextX = -9;
    } else if (NextX <= -20) {
        NextX = 639;
    }
    if (NextY <= -20) NextY = 479;
    PlayerX = NextX;
    PlayerY = NextY;
}
