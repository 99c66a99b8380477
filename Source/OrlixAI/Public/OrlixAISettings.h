#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "OrlixAISettings.generated.h"

/** Which backend the account client signs in to. */
UENUM()
enum class EOrlixAIBackend : uint8
{
	Production = 0 UMETA(DisplayName = "Production (orlix.ai)"),
	Development = 1 UMETA(DisplayName = "Development (dev.orlix.ai)"),
	Custom = 2 UMETA(DisplayName = "Custom"),
};

/** The plug-in's project settings page (Plugins > OrlixAI), saved in the project's Config/DefaultOrlixAI.ini. */
UCLASS(config = OrlixAI, defaultconfig, meta = (DisplayName = "OrlixAI"))
class ORLIXAI_API UOrlixAISettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	virtual FName GetCategoryName() const override;

	UPROPERTY(EditAnywhere, config, Category = "Backend")
	EOrlixAIBackend Backend = EOrlixAIBackend::Production;

	/** The backend origin used when Backend is Custom. */
	UPROPERTY(EditAnywhere, config, Category = "Backend", meta = (EditCondition = "Backend == EOrlixAIBackend::Custom"))
	FString CustomUrl;
};
