#pragma once

#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include <unistd.h>

/** Loads the editor modules a fuzz target needs from beside its executable, as the editor loads them beside its program. */
inline void LoadEditorModulesBesideFuzzer()
{
	char Executable[4096] = {};
	const ssize_t Length = readlink("/proc/self/exe", Executable, sizeof(Executable) - 1);
	const FString Binaries = FPaths::GetPath(FString(Length > 0 ? Executable : ""));
	FModuleManager::Get().SetBinariesDirectory(Binaries);
	ProcessNewlyLoadedUObjects();
	// The controller of animation data models, which the engine opens with its core modules: a loaded sequence binds to it.
	FModuleManager::Get().LoadModuleChecked(TEXT("AnimationDataController"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
	FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AnimGraph"));
}
