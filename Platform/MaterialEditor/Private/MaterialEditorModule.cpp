/*
 * Ties the Material Editor to the UMaterial class: a factory is registered at startup and removed
 * at shutdown, and each call to it builds and initialises a new editor.
 */
#include "Editor.h"
#include "MaterialEditor.h"
#include "Materials/Material.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Templates/Casts.h"

/** The "MaterialEditor" module: while loaded, opening a material opens a Material Editor on it. */
class FMaterialEditorModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		// GEditor is null when the process runs without an editor, and then nothing is registered.
		if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
		{
			Subsystem->RegisterEditorFactory(UMaterial::StaticClass(), &FMaterialEditorModule::CreateMaterialEditor);
		}
	}

	void ShutdownModule() override
	{
		if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
		{
			Subsystem->UnregisterEditorFactory(UMaterial::StaticClass());
		}
	}

private:
	static TSharedPtr<FAssetEditorToolkit> CreateMaterialEditor(UObject* Asset)
	{
		TSharedRef<FMaterialEditor> Editor = MakeShared<FMaterialEditor>();
		// CastChecked makes a UMaterial a precondition, which registering for that class is meant
		// to meet.
		Editor->InitMaterialEditor(EToolkitMode::Standalone, nullptr, CastChecked<UMaterial>(Asset));
		return Editor;
	}
};

IMPLEMENT_MODULE(FMaterialEditorModule, MaterialEditor)
