-- Portuguese messages for the Oracle errors users meet most, read by
-- KORVA.PKG_ERRO.MENSAGEM_ERRO. Errors not listed show their own text.
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1, 'Registro duplicado: já existe um registro com esta chave.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (54, 'O registro está em uso por outro usuário. Tente novamente em instantes.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (904, 'Campo inexistente na consulta. Informe o suporte.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (942, 'Tabela inexistente ou sem permissão de acesso para o seu usuário.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1008, 'Um parâmetro da consulta não foi informado.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1017, 'Usuário ou senha inválidos.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1031, 'Seu usuário não tem permissão para esta operação.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1400, 'Um campo obrigatório não foi informado.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1427, 'A consulta encontrou mais de um registro onde se esperava apenas um.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1476, 'Divisão por zero.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1722, 'Número inválido.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1830, 'Data em formato inválido.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1843, 'Mês inválido na data informada.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1847, 'Dia inválido na data informada.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (1861, 'Data em formato inválido.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (3113, 'A conexão com o banco de dados foi perdida.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (3114, 'Sem conexão com o banco de dados.');
INSERT INTO KORVA.MENSAGEM_ERRO VALUES (12899, 'O valor informado é maior que o tamanho do campo.');
