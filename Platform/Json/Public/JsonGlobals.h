/*
 * Declares the LogJson category that the JSON code logs to.
 */
#pragma once

#include "CoreMinimal.h"

JSON_API DECLARE_LOG_CATEGORY_EXTERN(LogJson, Log, All);
