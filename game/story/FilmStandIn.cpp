// SPDX-License-Identifier: MIT
#include "game/story/FilmStandIn.h"

namespace game {

// Ends a scene on a timer: OnStart schedules FilmEnded after `length` seconds, and FilmEnded asks
// the configured SceneLoader for the change. FilmEnded is also an operation, so it can be called
// by name as well.
const engine::FieldTable& FilmStandIn::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<FilmStandIn>()
                                                .Config("length", &FilmStandIn::length)
                                                .Config("sceneLoader", &FilmStandIn::sceneLoader)
                                                .Operation("FilmEnded", &FilmStandIn::FilmEnded)
                                                .Build();
    return table;
}

void FilmStandIn::OnStart() { Invoke("FilmEnded", [this] { FilmEnded(); }, length); }

void FilmStandIn::FilmEnded() { sceneLoader->LoadScene(); }

}  // namespace game
