#pragma once
// The container queries' side of the engine boundary, written once for both engines: the
// opened container behind a handle, the checked handle lookup, running a query body into
// a stored result, and the open and magic steps every query starts with.
//
// Besides what EngineBoundary needs, a Rules type provides:
//   File, OpenForReading(file, path)   the engine's file class, opened for reading with
//                                      others allowed to read but not write
//   IsFolder(path)
//   kHandleTag                  the engine's tag on every handle it hands out
//   kRefusalsNameTheContainer   whether a refusal's result text is the container path
//   kInvalidHandleCloseReturn   what CloseContainer returns for a handle it refuses
//   QueryFailure(containerPath) the result of any other exception being handled in a query
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/byte_reader.h"
#include "engine/container_format.h"
#include "engine/container_handles.h"
#include "engine/container_header.h"
#include "engine/engine_boundary.h"
#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

template <class Rules>
struct OpenedContainerOf {
    typename Rules::File file;
    typename Rules::Text path;
    std::optional<uint32_t> version;  // none when the file is too short to hold one
};

template <class Rules>
class QueryBoundary {
public:
    using Boundary = EngineBoundary<Rules>;
    using Text = typename Rules::Text;
    using Result = typename Boundary::Result;
    using Opened = OpenedContainerOf<Rules>;

    // Runs a query body, stores its result and returns the body's value, or `failed` after
    // storing the failure. A damaged chunk directory has no code of its own: it is answered
    // as a container this engine cannot use.
    template <class T, class Body>
    static T RunQuery(const Text& path, T failed, Body body) {
        ClearFormatErrorReason();
        try {
            const T value = body();
            Boundary::Store({});
            return value;
        } catch (CEngineRefusal refusal) {
            Boundary::Store(Refused(refusal.code, path));
        } catch (UOZFile::_tagEroor) {
            Boundary::Store(Refused(EngineCode::kBadVersion, path));
        } catch (...) {
            Boundary::Store(Rules::QueryFailure(path));
        }
        return failed;
    }

    // Stores the refusal of an argument the query cannot use (no path, an unknown handle).
    template <class T>
    static T RefuseArgument(T failed) {
        Boundary::Store({ResultKind::kEngine, EngineCode::kNoOsCode, {}});
        return failed;
    }

    // Opens the file for a query. A folder is not a container.
    static void OpenForQuery(typename Rules::File& file, const Text& path) {
        if (Rules::IsFolder(path)) throw CEngineRefusal{EngineCode::kNotContainer};
        Rules::OpenForReading(file, path);
    }

    // Refuses a file without the magic; the version when the file holds a whole header.
    static std::optional<uint32_t> RequireMagic(typename Rules::File& file) {
        std::array<uint8_t, ContainerFormat::kHeaderSize> header{};
        const size_t length = file.ReadAt(0, header.data(), header.size());
        if (!HasMagic(header.data(), length)) throw CEngineRefusal{EngineCode::kNotContainer};
        if (length < header.size()) return std::nullopt;
        return LoadLittleEndian32(header.data() + ContainerFormat::kMagicSize);
    }

    // A handle for the container at the path when its file begins with the magic, whatever
    // its version; else null.
    static void* OpenContainer(const Text& path) {
        return RunQuery(path, static_cast<void*>(nullptr), [&] {
            auto opened = std::make_shared<Opened>();
            opened->path = path;
            OpenForQuery(opened->file, path);
            opened->version = RequireMagic(opened->file);
            return CContainerHandles::Process().Add(Rules::kHandleTag, std::move(opened));
        });
    }

    // Closes the file and forgets the handle.
    static int32_t CloseContainer(void* handle) {
        const std::shared_ptr<Opened> opened =
            std::static_pointer_cast<Opened>(CContainerHandles::Process().Take(handle, Rules::kHandleTag));
        if (!opened) return RefuseArgument(Rules::kInvalidHandleCloseReturn);
        RunQuery(opened->path, 0, [&] {
            opened->file.Close();
            return 0;
        });
        return 0;
    }

    // Runs a query body on the container behind the handle; a handle this engine did not
    // hand out (or has closed) is refused as an invalid argument.
    template <class T, class Body>
    static T OnHandle(void* handle, T failed, Body body) {
        const std::shared_ptr<Opened> opened =
            std::static_pointer_cast<Opened>(CContainerHandles::Process().Find(handle, Rules::kHandleTag));
        if (!opened) return RefuseArgument(failed);
        return RunQuery(opened->path, failed, [&] { return body(*opened); });
    }

private:
    static Result Refused(int32_t code, const Text& path) {
        return {ResultKind::kEngine, code, Rules::kRefusalsNameTheContainer ? path : Text()};
    }
};

}  // namespace SLTDLibV2
