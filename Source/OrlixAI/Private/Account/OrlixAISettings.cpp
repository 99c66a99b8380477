/*
 * Puts the plug-in's settings under the "Plugins" category.
 */
#include "OrlixAISettings.h"

FName UOrlixAISettings::GetCategoryName() const
{
	return FName(TEXT("Plugins"));
}
