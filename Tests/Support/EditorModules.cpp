#include "EditorModules.h"
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

void LoadEditorModules()
{
	// A module library the test program does not use directly is opened from the binaries folder, as the editor does.
	FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
	ProcessNewlyLoadedUObjects();
	// The controller of animation data models, which the engine opens with its core modules.
	FModuleManager::Get().LoadModuleChecked(TEXT("AnimationDataController"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
	FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
	FModuleManager::Get().LoadModuleChecked(TEXT("MaterialEditor"));
	FModuleManager::Get().LoadModuleChecked(TEXT("UMGEditor"));
	// The Enhanced Input plug-in, enabled in new projects: its action assets and their graph nodes.
	FModuleManager::Get().LoadModuleChecked(TEXT("EnhancedInput"));
	FModuleManager::Get().LoadModuleChecked(TEXT("InputBlueprintNodes"));
	// The gameplay tags and their graph nodes, which the editor always loads.
	FModuleManager::Get().LoadModuleChecked(TEXT("GameplayTags"));
	FModuleManager::Get().LoadModuleChecked(TEXT("GameplayTagsEditor"));
	// The AI module (controllers, behavior trees, blackboards) and its graph nodes, which the editor loads at start.
	FModuleManager::Get().LoadModuleChecked(TEXT("AIModule"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AIGraph"));
	// The editor's element handles, which the engine needs, the sequencer's tools, and the control rig plug-in,
	// enabled by default.
	FModuleManager::Get().LoadModuleChecked(TEXT("TypedElementFramework"));
	FModuleManager::Get().LoadModuleChecked(TEXT("MovieSceneTools"));
	FModuleManager::Get().LoadModuleChecked(TEXT("ControlRig"));
	// The Niagara plug-in, enabled by default, and the AR system and audio analyzers of a project that enables them.
	FModuleManager::Get().LoadModuleChecked(TEXT("Niagara"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AugmentedReality"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AudioSynesthesia"));
}
