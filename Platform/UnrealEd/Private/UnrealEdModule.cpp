#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/Engine.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

/** The "UnrealEd" module: the editor engine and its undo buffer live while it is loaded. */
class FUnrealEdModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		GEditor = NewObject<UEditorEngine>(GetTransientPackage(), UEditorEngine::StaticClass(), TEXT("EditorEngine"), RF_Transient | RF_MarkAsRootSet);
		GEditor->Trans = NewObject<UTransBuffer>(GEditor, UTransBuffer::StaticClass(), TEXT("TransBuffer"), RF_Transient);
		GEngine = GEditor;
	}

	void ShutdownModule() override
	{
		if (GEditor)
		{
			GEditor->Trans = nullptr;
			GEditor->RemoveFromRoot();
		}
		GEngine = nullptr;
		GEditor = nullptr;
	}
};

IMPLEMENT_MODULE(FUnrealEdModule, UnrealEd)
