#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/Blueprint.h"
#include "Engine/Engine.h"
#include "Kismet2/KismetCompiler.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

/**
 * The "UnrealEd" module: the editor engine and its undo buffer live while it is loaded, and Blueprints loaded
 * meanwhile get the functions of their graphs.
 */
class FUnrealEdModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		// Named as the engine names them, uniquely: those of an earlier start may still be in memory.
		GEditor = NewObject<UEditorEngine>(GetTransientPackage(), UEditorEngine::StaticClass(), NAME_None, RF_Transient | RF_MarkAsRootSet);
		GEditor->Trans = NewObject<UTransBuffer>(GEditor, UTransBuffer::StaticClass(), NAME_None, RF_Transient);
		GEditor->EditorSubsystems.Add(NewObject<UAssetEditorSubsystem>(GEditor, UAssetEditorSubsystem::StaticClass(), NAME_None, RF_Transient | RF_MarkAsRootSet));
		GEngine = GEditor;
		AssetLoadedHandle = FCoreUObjectDelegates::OnAssetLoaded.AddStatic(&FUnrealEdModule::OnAssetLoaded);
	}

	void ShutdownModule() override
	{
		FCoreUObjectDelegates::OnAssetLoaded.Remove(AssetLoadedHandle);
		if (GEditor)
		{
			GEditor->Trans = nullptr;
			for (UObject* Subsystem : GEditor->EditorSubsystems)
			{
				Subsystem->RemoveFromRoot();
			}
			GEditor->EditorSubsystems.Reset();
			GEditor->RemoveFromRoot();
		}
		GEngine = nullptr;
		GEditor = nullptr;
	}

private:
	/** Loading lays a Blueprint's class out; its functions come from its graphs, which only the editor reads. */
	static void OnAssetLoaded(UObject* Asset)
	{
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Asset))
		{
			FKismetCompilerContext::RegenerateFunctions(Blueprint);
		}
	}

	FDelegateHandle AssetLoadedHandle;
};

IMPLEMENT_MODULE(FUnrealEdModule, UnrealEd)
