// The model class: the generators, each replacing the model by its output.
#include "geometry/classes/gm_eye_hide.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/generators/gm_generate.h"

// A generator that fails leaves what it made (possibly nothing) in place of the model.
void CGmModel::replaceByGenerated(int (*generator)(const gm_model*, gm_model*, int), int flags)
{
    CGmModel out;
    generator(&m_model, out, flags);
    takeNodesFrom(out);
}

bool CGmModel::generateFaceModel(int flags)
{
    replaceByGenerated(gm_model_create_facemodel, flags);
    return true;
}

bool CGmModel::generateMeshModel(int flags)
{
    replaceByGenerated(gm_model_create_meshmodel, flags);
    return true;
}

bool CGmModel::generateSurfaceModel(int flags)
{
    replaceByGenerated(gm_model_create_surfacemodel, flags);
    return true;
}

bool CGmModel::generateDxfModel(int flags)
{
    replaceByGenerated(gm_model_create_dxfmodel, flags);
    return true;
}

bool CGmModel::generateShadow(const CGmEye& eye, int flags)
{
    CGmModel out;
    gm_model_create_shadow(&m_model, eye, out, flags);
    takeNodesFrom(out);
    return true;
}

bool CGmModel::generateEdgePic(const CGmEye& eye, int flags, bool selfHide, short hiddenPen)
{
    CGmModel out;
    if (selfHide) {
        gm_model_create_selfhided_edgepic(&m_model, eye, out, flags, hiddenPen);
    } else {
        gm_model_create_edgepic(&m_model, eye, out, flags);
    }
    takeNodesFrom(out);
    return true;
}

// The shadow is made in a model of its own too, so that it may be this model.
bool CGmModel::generateEdgePicAndShadow(const CGmEye& eye, CGmModel& shadow, int flags, bool selfHide,
                                        short hiddenPen)
{
    CGmModel out, faces;
    if (selfHide) {
        gm_model_create_selfhided_edgepic_and_shadow(&m_model, eye, out, faces, flags, hiddenPen);
    } else {
        gm_model_create_edgepic_and_shadow(&m_model, eye, out, faces, flags);
    }
    takeNodesFrom(out);
    shadow.takeNodesFrom(faces);
    return true;
}
