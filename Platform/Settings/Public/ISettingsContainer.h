#pragma once

#include "CoreMinimal.h"
#include "ISettingsCategory.h"

/** A settings container (such as "Project" or "Editor"), holding its categories. */
class ISettingsContainer
{
public:
	virtual ~ISettingsContainer() = default;

	virtual const FName& GetName() const = 0;
	/** The category of that name, or null. */
	virtual ISettingsCategoryPtr GetCategory(const FName& CategoryName) const = 0;
	/** The categories in registration order; returns their number. */
	virtual int32 GetCategories(TArray<ISettingsCategoryPtr>& OutCategories) const = 0;
};

using ISettingsContainerPtr = TSharedPtr<ISettingsContainer>;
using ISettingsContainerRef = TSharedRef<ISettingsContainer>;
