#pragma once

// Loads the engine modules the editor starts before any plug-in (the asset registry, and UnrealEd with
// GEditor and its undo buffer); later calls do nothing. Call it at the start of a test that needs them.
void LoadEditorModules();
