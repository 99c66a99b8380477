/*
 * Ties Widget Blueprint assets to their editor: startup registers a factory function for the
 * UWidgetBlueprint class with the asset editor subsystem, and shutdown removes it under the same
 * class.
 */
#include "Editor.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Templates/Casts.h"
#include "WidgetBlueprint.h"
#include "WidgetBlueprintEditor.h"

/** The "UMGEditor" module: while loaded, opening a Widget Blueprint opens a Widget Blueprint editor on it. */
class FUMGEditorModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		// GEditor is null in a process without an editor engine; nothing is registered then.
		if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
		{
			Subsystem->RegisterEditorFactory(UWidgetBlueprint::StaticClass(), &FUMGEditorModule::CreateWidgetBlueprintEditor);
		}
	}

	void ShutdownModule() override
	{
		if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
		{
			// The registered function lives in this module, so its entry has to go before the
			// module's code is unloaded.
			Subsystem->UnregisterEditorFactory(UWidgetBlueprint::StaticClass());
		}
	}

private:
	static TSharedPtr<FAssetEditorToolkit> CreateWidgetBlueprintEditor(UObject* Asset)
	{
		TSharedRef<FWidgetBlueprintEditor> Editor = MakeShared<FWidgetBlueprintEditor>();
		Editor->InitWidgetBlueprintEditor(EToolkitMode::Standalone, nullptr, CastChecked<UWidgetBlueprint>(Asset));
		return Editor;
	}
};

IMPLEMENT_MODULE(FUMGEditorModule, UMGEditor)
