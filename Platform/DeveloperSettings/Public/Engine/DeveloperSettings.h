#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

/**
 * Base of settings objects that show as a page of the project settings: container "Project", the category
 * and section its class names. Its config values are read into the class default object from the class's ini.
 */
class UDeveloperSettings : public UObject
{
	DECLARE_CLASS_INTRINSIC(UDeveloperSettings, UObject, CLASS_Abstract | CLASS_Native | CLASS_Intrinsic, TEXT("/Script/DeveloperSettings"), DEVELOPERSETTINGS_API)

public:
	DEVELOPERSETTINGS_API UDeveloperSettings() = default;

	/** The settings container the page belongs to. */
	DEVELOPERSETTINGS_API virtual FName GetContainerName() const;
	/** The category that lists the page; CategoryName unless a class overrides it. */
	DEVELOPERSETTINGS_API virtual FName GetCategoryName() const;
	/** The page's name: SectionName, else the class name. */
	DEVELOPERSETTINGS_API virtual FName GetSectionName() const;
	/** The page's title: the class's DisplayName metadata, else its name. */
	DEVELOPERSETTINGS_API virtual FText GetSectionText() const;

protected:
	FName CategoryName;
	FName SectionName;
};
