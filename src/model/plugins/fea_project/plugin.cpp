// The FEA project store as a model-server plug-in, listed as "fea_project_manager".

#include <qvx/app/service.h>

#include "project_manager_service.h"

QVX_MODEL_SERVER_PLUGIN(qvx::app::make_service_plugin<quorvex::model::fea::ProjectManager_Service_Impl>,
                        fea_project_manager)
