#pragma once

#include "model/frame_sequence.h"

#include <QString>

#include <vector>

namespace tavrel {

/// The names the export text gives the sequences in code, one per sequence in order: camel case
/// of the ASCII letters and digits of the name ("Walk Left" gives walkLeft), "sequence" before a
/// leading digit or in place of an empty result, "Sequence" after a word that a language of the
/// export text keeps for itself or uses for its own members, and a number after a name met
/// before ("walk", "walk2").
std::vector<QString> sequenceIdentifiers(const std::vector<FrameSequence>& sequences);

/// walkLeft as WalkLeft.
QString pascalCase(const QString& camel);
/// walkLeft as WALK_LEFT.
QString upperSnakeCase(const QString& camel);

} // namespace tavrel
