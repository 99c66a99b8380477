#pragma once

#include "CoreMinimal.h"
#include "RHIShaderPlatform.h"
