// The Windows build's preview: a Direct3D 9 device on the pane draws the texture as two
// triangles over black, blended by the texture's alpha.
#include "d3d_texture.h"
#include "preview_quad.h"
#include "texture_preview.h"

#include "base/file_replace.h"
#include "formats/texture/dds_file.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace orvkit::tools {
namespace {

// The SDK version the device interfaces were built against.
constexpr UINT SdkVersion = 32;

// The offsets follow PreviewVertex: four floats take bytes 0 to 15, the colour 16 to 19 and the
// texture coordinate 20 to 27, 28 in all. POSITIONT marks positions already in pixels, so no
// transform is applied to them.
constexpr D3DVERTEXELEMENT9 PreviewVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// Takes the pointer itself by reference and nulls it, so a second call on the same member does
// nothing.
template <typename Object>
void ReleaseOnce(Object*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Owns its Direct3D objects through plain pointers. Start makes the device once; Show makes the
// objects of one texture and stores them over the old pointers, so Clear must come before each
// Show. A null pointer means that the object is not there, and the methods test for it.
class D3dPreview final : public TexturePreview {
public:
    ~D3dPreview() override { Release(); }

    void Start(void* pane) override
    {
        pane_ = static_cast<HWND>(pane);
        direct3d_ = Direct3DCreate9(SdkVersion);
        // Leaving here keeps the device null: Show then gives false and Paint draws nothing.
        if (!direct3d_ || !pane_)
            return;
        // The back buffer's width and height stay zero, which in windowed mode makes Direct3D take
        // them from the pane's client area.
        D3DPRESENT_PARAMETERS present{};
        present.BackBufferFormat = D3DFMT_A8R8G8B8;
        present.SwapEffect = D3DSWAPEFFECT_DISCARD;
        present.hDeviceWindow = pane_;
        present.Windowed = TRUE;
        present.EnableAutoDepthStencil = TRUE;
        present.AutoDepthStencilFormat = D3DFMT_D16;
        present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, pane_,
                                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &present,
                                           &device_)))
            device_ = nullptr;
    }

    // Drops only what belongs to one texture; the device stays for the next.
    void Clear() override
    {
        ReleaseOnce(texture_);
        ReleaseOnce(vertices_);
        ReleaseOnce(declaration_);
    }

    bool Show(std::span<const std::uint8_t> image) override
    {
        if (!device_)
            return false;
        primitiveCount_ = QuadPrimitiveCount;
        // Room for six vertices of 28 bytes, 168 in all. Failure here or at the declaration does
        // not fail Show: the texture can still be saved, and Paint shows black.
        if (FAILED(device_->CreateVertexBuffer(sizeof(PreviewVertex) * 6, 0, 0, D3DPOOL_MANAGED,
                                               &vertices_, nullptr)))
            vertices_ = nullptr;
        // These states stay set on the device until changed, so Paint need not repeat them. The
        // blend is source * alpha + target * (1 - alpha): over black, a white texel with alpha
        // 0.25 shows as a quarter grey.
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        if (FAILED(device_->CreateVertexDeclaration(PreviewVertexElements, &declaration_)))
            declaration_ = nullptr;
        texture_ = CreatePreviewTexture(device_, image);
        if (!texture_)
            return false;
        // The top level's size and the pane's present size fix the quad now; Paint only draws the
        // stored vertices.
        D3DSURFACE_DESC level{};
        texture_->GetLevelDesc(0, &level);
        RECT client{};
        GetClientRect(pane_, &client);
        const std::array<PreviewVertex, 6> quad = PreviewQuadVertices(
            PreviewQuadExtent(static_cast<int>(level.Width), static_cast<int>(level.Height),
                              client.right - client.left, client.bottom - client.top));
        void* bytes = nullptr;
        if (vertices_ && SUCCEEDED(vertices_->Lock(0, sizeof quad, &bytes, 0))) {
            std::memcpy(bytes, quad.data(), sizeof quad);
            vertices_->Unlock();
        }
        return true;
    }

    bool HasTexture() const override { return texture_ != nullptr; }

    void Paint() override
    {
        if (!device_)
            return;
        // Only the colour target is cleared, to opaque black, which is also all that shows when an
        // object for the quad is missing.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        device_->BeginScene();
        if (texture_ && vertices_ && declaration_) {
            device_->SetTexture(0, texture_);
            device_->SetStreamSource(0, vertices_, 0, sizeof(PreviewVertex));
            device_->SetVertexDeclaration(declaration_);
            device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, primitiveCount_);
            // The device holds references to what is bound to it; unbinding here lets a later
            // Clear really free the texture and the vertices.
            device_->SetTexture(0, nullptr);
            device_->SetStreamSource(0, nullptr, 0, 0);
        }
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    bool SaveDds(const std::string& path) override
    {
        if (!texture_)
            return false;
        {
            // The library writes the file beside the target, which replaces the old one only
            // once it is whole.
            base::ReplacingFileSet set;
            const std::string staged = set.Stage(path);
            // The set is committed only after the library reports a whole file. A failed save or
            // commit goes on to the second writer, once the block has ended the set.
            if (SUCCEEDED(D3DXSaveTextureToFileA(staged.c_str(), D3DXIFF_DDS, texture_, nullptr)) &&
                set.Commit())
                return true;
        }
        // A library without a DDS saver (Wine's has none) leaves it to our own writer, which
        // writes the same texture from its levels.
        const std::optional<formats::Texture> levels = LockedTexture(texture_);
        // Without readable levels nothing is written and the result is false.
        return levels && base::ReplaceFileContents(path, formats::WriteDds(*levels));
    }

    // Goes from the objects the device made to the device, then to the interface that made it. A
    // second call, as from the destructor, finds only null pointers.
    void Release() override
    {
        Clear();
        ReleaseOnce(device_);
        ReleaseOnce(direct3d_);
    }

private:
    HWND pane_ = nullptr;
    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    UINT primitiveCount_ = 0;
};

}  // namespace

std::unique_ptr<TexturePreview> MakeTexturePreview()
{
    return std::make_unique<D3dPreview>();
}

}  // namespace orvkit::tools
