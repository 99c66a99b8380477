#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

/** The editor engine; made when the UnrealEd module starts, null outside the editor. */
extern UNREALED_API UEditorEngine* GEditor;
