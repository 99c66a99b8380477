#pragma once

#include "CoreMinimal.h"
#include "ISettingsContainer.h"
#include "Modules/ModuleInterface.h"

/**
 * The settings module: the registry of settings pages by container, category and section. Every class derived
 * from UDeveloperSettings is a page of its own, registered with what its default object says (container, category,
 * section, display name); other pages are registered by hand.
 */
class ISettingsModule : public IModuleInterface
{
public:
	virtual ISettingsSectionPtr RegisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName, const FText& DisplayName,
		const FText& Description, const TWeakObjectPtr<UObject>& SettingsObject) = 0;
	virtual void UnregisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) = 0;
	/** The container of that name, or null. */
	virtual ISettingsContainerPtr GetContainer(const FName& ContainerName) = 0;
	virtual void GetContainerNames(TArray<FName>& OutNames) const = 0;
};
