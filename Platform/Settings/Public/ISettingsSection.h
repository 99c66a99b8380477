#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class ISettingsCategory;

/** One page of the settings: the object whose config properties it shows. */
class ISettingsSection
{
public:
	virtual ~ISettingsSection() = default;

	virtual const FName& GetName() const = 0;
	virtual FText GetDisplayName() const = 0;
	virtual FText GetDescription() const = 0;
	virtual TWeakPtr<ISettingsCategory> GetCategory() = 0;
	virtual TWeakObjectPtr<UObject> GetSettingsObject() const = 0;
};

using ISettingsSectionPtr = TSharedPtr<ISettingsSection>;
using ISettingsSectionRef = TSharedRef<ISettingsSection>;
