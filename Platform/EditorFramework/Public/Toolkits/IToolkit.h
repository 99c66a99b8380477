#pragma once

#include "CoreMinimal.h"

class IToolkitHost;

namespace EToolkitMode
{
	enum Type { Standalone, WorldCentric };
}

/** An editor of assets or of a mode: its name and kind. */
class IToolkit
{
public:
	virtual ~IToolkit() = default;

	/** The kind of editor ("BlueprintEditor"). */
	virtual FName GetToolkitFName() const = 0;
	virtual FText GetBaseToolkitName() const = 0;
	virtual bool IsAssetEditor() const = 0;
	/** True for the Blueprint editor and the editors derived from it. */
	virtual bool IsBlueprintEditor() const = 0;
};
