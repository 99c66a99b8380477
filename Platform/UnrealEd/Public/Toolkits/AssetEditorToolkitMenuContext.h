#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class FAssetEditorToolkit;

/** The context object of an asset editor's menus and toolbars: the editor they belong to. */
class UAssetEditorToolkitMenuContext : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAssetEditorToolkitMenuContext, UObject, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UAssetEditorToolkitMenuContext() = default;

	TWeakPtr<FAssetEditorToolkit> Toolkit;
};
