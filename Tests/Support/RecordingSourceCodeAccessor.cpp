#include "RecordingSourceCodeAccessor.h"
#include "Features/IModularFeatures.h"

FRecordingSourceCodeAccessor::FRecordingSourceCodeAccessor(const TCHAR* InName, const TCHAR* InLabel, bool bInCanAccess, bool bInOpens)
	: Name(InName), Label(InLabel), bCanAccess(bInCanAccess), bOpens(bInOpens)
{
	IModularFeatures::Get().RegisterModularFeature(TEXT("SourceCodeAccessor"), this);
}

FRecordingSourceCodeAccessor::~FRecordingSourceCodeAccessor()
{
	IModularFeatures::Get().UnregisterModularFeature(TEXT("SourceCodeAccessor"), this);
}

bool FRecordingSourceCodeAccessor::OpenFileAtLine(const FString& FullPath, int32 /*LineNumber*/, int32 /*ColumnNumber*/)
{
	// Recorded whatever bOpens says, so a refused attempt shows too.
	OpenedFiles.Add(FullPath);
	return bOpens;
}

bool FRecordingSourceCodeAccessor::OpenSourceFiles(const TArray<FString>& AbsoluteSourcePaths)
{
	OpenedFiles.Append(AbsoluteSourcePaths);
	return bOpens;
}
