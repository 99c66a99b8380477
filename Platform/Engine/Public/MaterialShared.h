#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "SceneTypes.h"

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

/** A material as the renderer compiles it: what its last compile reported. */
class FMaterial
{
public:
	const TArray<FString>& GetCompileErrors() const { return CompileErrors; }
	void SetCompileErrors(const TArray<FString>& InCompileErrors) { CompileErrors = InCompileErrors; }

private:
	TArray<FString> CompileErrors;
};

/** The compiled form of a material for one feature level: its compile errors and its shader statistics. */
class FMaterialResource : public FMaterial
{
public:
	/** Zero for a material that failed to compile: it has no shader map. */
	const FMaterialShaderStatistics& GetShaderStatistics() const { return Statistics; }

	void SetCompileResult(const TArray<FString>& InErrors, const FMaterialShaderStatistics& InStatistics)
	{
		SetCompileErrors(InErrors);
		Statistics = InErrors.IsEmpty() ? InStatistics : FMaterialShaderStatistics();
	}

private:
	FMaterialShaderStatistics Statistics;
};
