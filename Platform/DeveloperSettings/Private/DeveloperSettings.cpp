/*
 * Supplies the default page placement of settings classes. The section and title fallbacks go
 * through GetClass, so a subclass that leaves SectionName unset is listed under its own class
 * name, not the base's.
 */
#include "Engine/DeveloperSettings.h"

#include "Modules/ModuleManager.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, DeveloperSettings)

IMPLEMENT_CORE_INTRINSIC_CLASS(UDeveloperSettings, UObject, {})

FName UDeveloperSettings::GetContainerName() const
{
	return FName(TEXT("Project"));
}

FName UDeveloperSettings::GetCategoryName() const
{
	return CategoryName;
}

FName UDeveloperSettings::GetSectionName() const
{
	return SectionName.IsNone() ? GetClass()->GetFName() : SectionName;
}

FText UDeveloperSettings::GetSectionText() const
{
	return GetClass()->GetDisplayNameText();
}
