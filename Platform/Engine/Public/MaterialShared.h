#pragma once

#include "CoreMinimal.h"

namespace EMaterialQualityLevel
{
	/** Num asks for the active quality level. */
	enum Type : uint8
	{
		Low,
		High,
		Medium,
		Epic,
		Num
	};
}

/**
 * What the stand-in's material translator reports for one compile: there is no GPU shader compiler here, so the
 * counts come from a fixed cost per expression class (docs/architecture.md has the table).
 */
struct ENGINE_API FMaterialShaderStatistics
{
	int32 NumVertexShaderInstructions = 0;
	int32 NumPixelShaderInstructions = 0;
	int32 NumSamplers = 0;
	int32 NumVertexTextureSamples = 0;
	int32 NumPixelTextureSamples = 0;
	int32 NumVirtualTextureSamples = 0;
};

/** The compiled form of a material for one feature level: its compile errors and its shader statistics. */
class FMaterialResource
{
public:
	const TArray<FString>& GetCompileErrors() const { return CompileErrors; }
	/** Zero for a material that failed to compile: it has no shader map. */
	const FMaterialShaderStatistics& GetShaderStatistics() const { return Statistics; }

	void SetCompileResult(TArray<FString>&& InErrors, const FMaterialShaderStatistics& InStatistics)
	{
		CompileErrors = MoveTemp(InErrors);
		Statistics = CompileErrors.IsEmpty() ? InStatistics : FMaterialShaderStatistics();
	}

private:
	TArray<FString> CompileErrors;
	FMaterialShaderStatistics Statistics;
};
