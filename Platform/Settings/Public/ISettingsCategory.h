#pragma once

#include "CoreMinimal.h"
#include "ISettingsSection.h"

/** A category of a settings container (such as "Plugins"), holding its sections. */
class ISettingsCategory
{
public:
	virtual ~ISettingsCategory() = default;

	virtual const FName& GetName() const = 0;
	/** The section of that name, or null. */
	virtual ISettingsSectionPtr GetSection(const FName& SectionName, bool bIgnoreVisibility = false) const = 0;
	/** The sections in registration order; returns their number. */
	virtual int32 GetSections(TArray<ISettingsSectionPtr>& OutSections, bool bIgnoreVisibility = false) const = 0;
};

using ISettingsCategoryPtr = TSharedPtr<ISettingsCategory>;
using ISettingsCategoryRef = TSharedRef<ISettingsCategory>;
