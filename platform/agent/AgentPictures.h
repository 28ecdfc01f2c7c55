#pragma once

#include <QPixmap>
#include <QString>

#include "platform/agent/AgentCharacter.h"

namespace agent {

// The picture of a character in the pose of an animation: "announce" (the
// wizard lifts his staff, the parrot its wing), "idle1_1" (eyes shut for a
// blink), and the resting pose for anything else (an empty name too).
// Drawn in code at `size` pixels square, on a transparent background.
QPixmap CharacterPicture(Picture picture, const QString& animation, int size = 128);

}  // namespace agent
