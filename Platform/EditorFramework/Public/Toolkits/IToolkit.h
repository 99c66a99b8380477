#pragma once

#include "CoreMinimal.h"

class FTabManager;
class FUICommandList;

namespace EToolkitMode
{
	enum Type { Standalone, WorldCentric };
}

/** An editor of assets or of a mode: its name, its command list and its tab manager. */
class EDITORFRAMEWORK_API IToolkit
{
public:
	virtual ~IToolkit() = default;

	/** The kind of editor ("BlueprintEditor"). */
	virtual FName GetToolkitFName() const = 0;
	virtual FText GetBaseToolkitName() const = 0;
	virtual const TSharedRef<FUICommandList> GetToolkitCommands() const = 0;
	virtual TSharedPtr<FTabManager> GetTabManager() const = 0;
	virtual bool IsAssetEditor() const = 0;
	/** True for the Blueprint editor and the editors derived from it. */
	virtual bool IsBlueprintEditor() const { return false; }
};
